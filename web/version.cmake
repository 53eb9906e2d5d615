# Writes the service worker with the build's version: a digest of the files it keeps.
#   cmake -DSITE=dir -DTEMPLATE=sw.js -P version.cmake
set(digests "")
foreach(f index.html manifest.webmanifest monstile.js monstile.wasm monstile-data.js
          monstile.data)
    file(SHA256 ${SITE}/${f} d)
    string(APPEND digests ${d})
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 MONSTILE_BUILD)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
