// Serves the built page: a file's gzip twin (FILE.gz) is sent as it is, with Content-Encoding,
// to a browser that takes gzip. Binds every address so a phone on the same network can play.
//   node web/serve.js DIR [PORT]
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

function send(root, req, res) {
  let url;
  try {
    url = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch (e) {
    res.writeHead(400).end();
    return;
  }
  if (url.endsWith('/')) url += 'index.html';
  const file = path.join(root, path.normalize(url));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz');
  const sent = gzip ? file + '.gz' : file;
  fs.stat(sent, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': st.size,
      'Last-Modified': st.mtime.toUTCString(),
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    if (gzip) headers['Content-Encoding'] = 'gzip';
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if (!isNaN(since) && Math.floor(st.mtimeMs / 1000) * 1000 <= since) {
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(sent).pipe(res);
  });
}

// Starts serving `root` on `port` (0: any free one); calls `ready(server)` once listening.
function serve(root, port, ready) {
  const server = http.createServer((req, res) => send(path.resolve(root), req, res));
  server.listen(port, '0.0.0.0', () => ready(server));
  return server;
}

if (require.main === module) {
  const root = process.argv[2] || '.';
  const port = Number(process.argv[3] || process.env.PORT || 8080);
  serve(root, port, (server) => {
    const at = server.address().port;
    console.log(`Monstile is served at http://127.0.0.1:${at}/`);
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal)
          console.log(`  on a phone on the same network: http://${a.address}:${at}/`);
    console.log('Ctrl+C stops it.');
  });
}

module.exports = { serve };
