// The frame loop's world: objects, screens by name, tasks, tweens and the machine's services.
#pragma once

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/Tween.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mt {

class AudioDevice;
class Button;
class Renderable;

// What the machine offers the game; owned by the caller of the world.
struct Services {
    Store* store = nullptr;
    AudioDevice* audio = nullptr;
    Log* log = nullptr;
    Random* random = nullptr;
    // For looks and sounds only (see World::effectRandom); absent, the world keeps its own.
    Random* effects = nullptr;
    PictureLibrary* pictures = nullptr;
    std::string dataRoot; // assets/ with art/ and data/
    // The data files the build makes from those in dataRoot's data/ (the simplified Chinese
    // story); may be empty.
    std::string generatedDataRoot;
    std::function<void(const std::string&)> openUrl;
    // The device's motor, where it has one; absent, it has none.
    std::function<bool()> canVibrate;
    std::function<void(int)> vibrate;
};

// The regional form in which the CJK letters of every text are drawn.
enum class Letterforms { Traditional, Simplified };

class World {
  public:
    using Layout = std::function<void(World&)>;
    // How far (world units) a pointer may travel between press and release and still press.
    static constexpr float kDragDistance = 0.5f;

    explicit World(Services services);
    ~World();

    GameObject& create(const std::string& name, GameObject* parent = nullptr);
    // A copy of the object and its subtree, under the same parent, carrying its current fields.
    GameObject& instantiate(const GameObject& original);
    // Removed at the end of the frame.
    void destroy(GameObject& obj);

    // The first object of that name, active or not.
    GameObject* find(const std::string& name) const;
    // The first live, active object that has a component of that class.
    template <class T> T* findObjectOfType() const {
        for (auto* b : behaviours_)
            if (b && b->gameObject().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }

    void registerScreen(const std::string& name, Layout layout);
    bool hasScreen(const std::string& name) const { return screens_.count(name) != 0; }
    // Happens after the current frame; an unknown name is logged and the screen stays.
    void loadScreen(const std::string& name);
    bool loadPending() const { return !pendingScreen_.empty(); }
    const std::string& currentScreen() const { return current_; }
    // How many screens have been built: a backend can tell that the screen changed.
    unsigned screenChanges() const { return screenChanges_; }
    // The button a press at this world position would reach, or none (a panel in the way).
    Button* hitTest(Vec3 world) const;

    // One frame of `dt` seconds: frame steps, buttons, tweens, tasks, then deferred changes.
    void frame(float dt);

    float time() const { return static_cast<float>(time_); }
    double timeExact() const { return time_; }
    float deltaTime() const { return dt_; }
    unsigned frameCount() const { return frames_; }
    int targetFrameRate = 60;
    Letterforms letterforms = Letterforms::Traditional;
    bool keepScreenOn = false;
    // The frame-rate readout is drawn (F3 or --fps).
    bool showFrameRate = false;

    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    TweenManager& tweens() { return tweens_; }
    Store& store() const { return *services_.store; }
    AudioDevice& audio() const { return *services_.audio; }
    Log& log() const { return *services_.log; }
    Random& random() const { return *services_.random; }
    // What only looks or sounds random (a march's lane, a damage number's place, a shake, a
    // strike's pitch) draws from this one: play never does, so how an effect looks or sounds
    // never moves a tile or changes a prize.
    Random& effectRandom() const { return *effects_; }
    PictureLibrary& pictures() const { return *services_.pictures; }
    const Services& services() const { return services_; }
    void openUrl(const std::string& url) const;
    bool canVibrate() const { return services_.canVibrate && services_.canVibrate(); }
    void vibrate(int milliseconds) const {
        if (services_.vibrate) services_.vibrate(milliseconds);
    }

    // Everything drawable, in creation order, with its object.
    const std::vector<std::pair<Renderable*, GameObject*>>& drawList() const { return draw_; }
    // Objects in creation order (roots and children alike).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Runtime bookkeeping used by components and objects.
    void removeRenderable(Renderable* r);
    void addButton(Button* b) { buttons_.push_back(b); }
    void removeButton(Button* b);
    void addTask(Behaviour* owner, Task task);
    void stopTasks(const GameObject& obj);
    void onAttached(Behaviour* b);
    void onActivityChanged(GameObject& obj, bool nowActive);
    void onDestroyed(GameObject* obj);

  private:
    struct TaskEntry {
        Task::Handle handle;
        Behaviour* owner;
        unsigned frameAdded;
        bool dead;
    };

    void awakePending();
    void awake(Behaviour* b);
    void handleButtons();
    void handleEscape();
    void keySwipes();
    void runTasks();
    void endOfFrame();
    void buildScreen(const std::string& name);
    void cloneInto(const GameObject& src, GameObject* parent, CloneMap& map,
                   std::vector<GameObject*>& made);

    Services services_;
    Input input_;
    Camera camera_;
    Random ownEffects_{1};
    Random* effects_;
    TweenManager tweens_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pendingAwake_;
    std::vector<std::pair<Renderable*, GameObject*>> draw_;
    std::vector<Button*> buttons_;
    std::vector<TaskEntry> tasks_;
    std::vector<GameObject*> doomed_;
    std::map<std::string, Layout> screens_;
    std::string current_, pendingScreen_;
    unsigned screenChanges_ = 0;
    Button* pressed_ = nullptr;
    double time_ = 0;
    float dt_ = 0;
    unsigned frames_ = 0;
    bool building_ = false;
};

} // namespace mt
