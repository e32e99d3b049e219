#pragma once
// Scenes: a tree of elements read from a JSON file, with the game's components (behaviours) on some of its
// elements. A behaviour binds its fields to elements by name inside its own subtree and registers the
// handlers that buttons name. SceneManager loads scenes in the background and activates them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/element.h"
#include "platform/routine.h"

namespace qv {

class Behaviour;
class Fields;
class Scene;
class TextLines;

// A scene that cannot start: a missing element, an unknown handler or component, a broken file.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Finds a behaviour's fields by element name within its root element.
class Binder {
  public:
    Binder(Element& root, std::string owner, Element* sceneRoot = nullptr)
        : root_(root), owner_(std::move(owner)), sceneRoot_(sceneRoot ? *sceneRoot : root) {}

    Element& Find(std::string_view name) const;  // throws SceneError naming owner and element
    template <class T>
    T& Find(std::string_view name) const {
        Element& e = Find(name);
        if (T* t = e.Get<T>()) return *t;
        throw SceneError(owner_ + ": element \"" + std::string(name) + "\" has no " + TypeNameOf<T>());
    }
    void Bind(std::string_view name, Element*& field) const { field = &Find(name); }
    template <class T>
    void Bind(std::string_view name, T*& field) const {
        field = &Find<T>(name);
    }
    // An array field: the children of the named element, in order; `expected` 0 takes any number.
    void BindArray(std::string_view name, std::vector<Element*>& field, size_t expected = 0) const;
    template <class T>
    void BindArray(std::string_view name, std::vector<T*>& field, size_t expected = 0) const {
        std::vector<Element*> elements;
        BindArray(name, elements, expected);
        field.clear();
        for (Element* e : elements) {
            T* t = e->Get<T>();
            if (!t) throw SceneError(owner_ + ": \"" + e->FullPath() + "\" has no " + TypeNameOf<T>());
            field.push_back(t);
        }
    }
    // An element of another root of the scene, by its full path ("BoardCamera/GameCanvas"): for the
    // few managers that fit or switch whole canvases.
    Element& FindInScene(std::string_view path) const;
    void BindInScene(std::string_view path, Element*& field) const { field = &FindInScene(path); }
    // Every element of the scene with this name, in tree order; none is no error (the caller says what
    // that means). One that lacks the component throws.
    std::vector<Element*> FindAllInScene(std::string_view name) const;
    void BindAllInScene(std::string_view name, std::vector<Element*>& field) const {
        field = FindAllInScene(name);
    }
    template <class T>
    void BindAllInScene(std::string_view name, std::vector<T*>& field) const {
        field.clear();
        for (Element* e : FindAllInScene(name)) {
            T* t = e->Get<T>();
            if (!t) throw SceneError(owner_ + ": \"" + e->FullPath() + "\" has no " + TypeNameOf<T>());
            field.push_back(t);
        }
    }
    template <class T>
    void BindInScene(std::string_view path, T*& field) const {
        Element& e = FindInScene(path);
        field = e.Get<T>();
        if (!field) throw SceneError(owner_ + ": \"" + std::string(path) + "\" has no " + TypeNameOf<T>());
    }
    Element& root() const { return root_; }

  private:
    template <class T>
    static std::string TypeNameOf() {
        T probe;
        return std::string(probe.TypeName());
    }
    Element& root_;
    std::string owner_;
    Element& sceneRoot_;
    // The scene's elements by name, made at the first FindAllInScene: a manager that binds a hundred names
    // (the captions) walks the scene once, not once a name.
    mutable std::unordered_map<std::string_view, std::vector<Element*>> byName_;
    mutable bool indexed_ = false;
};

// Handlers that buttons name in scene files: "Title.OnClickedAgreementOKButton" with the text after ':'.
class HandlerTable {
  public:
    using Handler = std::function<void(std::string_view argument)>;
    void Add(std::string name, Handler handler);
    // A handler that calls an operation of the owner and takes no argument: the common case of a button.
    template <class T>
    void Add(std::string name, T* owner, void (T::*operation)()) {
        Add(std::move(name), [owner, operation](std::string_view) { (owner->*operation)(); });
    }
    const Handler* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

// A behaviour's own settings in its entry of the scene file (`"ObjectPool": {"count": 12}`). A setting that
// the behaviour does not read, or one of the wrong type, stops the start-up with a message naming it.
class SceneSettings {
  public:
    virtual void Read(const char* key, int& out) = 0;
    virtual void Read(const char* key, int16_t& out) = 0;
    virtual void Read(const char* key, bool& out) = 0;
    virtual void Read(const char* key, std::string& out) = 0;

  protected:
    ~SceneSettings() = default;
};

// The game's components. Lifecycle: constructed while the scene is built, Bind and RegisterHandlers when
// it activates, then Awake, then Start (before the first Update), Update every frame while active.
class Behaviour : public Component {
  public:
    ~Behaviour() override;
    // The fields, values and handlers, each named once (platform/fields.h); Bind, RegisterHandlers and
    // WriteState go through this list unless a behaviour overrides them.
    virtual void ListFields(Fields&) {}
    virtual void Bind(const Binder& binder);
    virtual void RegisterHandlers(HandlerTable& handlers);
    // While the scene is built, with the behaviour's settings from the scene file; most have none.
    virtual void ReadSettings(SceneSettings&) {}
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Fields under their game names, for the script's `state`; only managers write them.
    virtual void WriteState(nlohmann::json& out);
    virtual bool IsManager() const { return false; }
    bool enabled = true;
    Scene* scene() const { return scene_; }

  private:
    friend class Scene;
    friend class SceneBuilder;
    friend class BehaviourRegistry;
    Scene* scene_ = nullptr;
    bool updates_ = true;  // false: it keeps the empty Update above, and the frame does not call it
};

// Makes scene files able to name a behaviour type: QV_REGISTER_BEHAVIOUR(Title).
class BehaviourRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;
    static BehaviourRegistry& Get();
    bool Add(std::string name, Factory factory);
    // Adds the type T under this name. Whether T has an Update of its own is known from its type: most
    // behaviours (every tile) have none, and the frame's update loop then passes them by without looking up
    // whether they are shown.
    template <class T>
    bool Add(std::string name) {
        constexpr bool updates = !std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>;
        return Add(std::move(name), [] {
            auto behaviour = std::make_unique<T>();
            behaviour->updates_ = updates;
            return std::unique_ptr<Behaviour>(std::move(behaviour));
        });
    }
    std::unique_ptr<Behaviour> Make(std::string_view name) const;
    bool Has(std::string_view name) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

#define QV_REGISTER_BEHAVIOUR(Type) \
    static const bool qv_registered_##Type = ::qv::BehaviourRegistry::Get().Add<Type>(#Type)

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    // The scene's roots: canvases, cameras; drawn by sortingOrder, then in file order.
    Element& root() { return *root_; }
    // Rebuilt on each call into one kept vector, so a frame allocates nothing.
    const std::vector<Element*>& RootsInDrawOrder();
    RoutineRunner& routines() { return routines_; }
    HandlerTable& handlers() { return handlers_; }
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    const std::string& file() const { return file_; }
    // Binds every behaviour and resolves every button's handler, then wakes and starts the behaviours;
    // throws SceneError.
    void Activate();
    void Update();
    void ApplicationPause(bool paused);
    bool started() const { return started_; }

  private:
    friend class SceneBuilder;
    // Where an element was declared, for the errors found while the scene activates.
    struct Place {
        const TextLines* lines;
        size_t offset;
    };
    void ResolveHandlers();
    // "file:line:column" of the element, or the scene's file for one that no file declared.
    std::string Origin(const Element& e) const;
    std::string name_;
    std::string file_;
    std::vector<std::shared_ptr<const TextLines>> files_;  // every file the scene was read from
    std::unordered_map<const Element*, Place> places_;     // dropped once the scene has activated
    // Routines are declared after the tree, so they are destroyed first: they end before the behaviours
    // they point at (the destructor clears them first as well).
    std::unique_ptr<Element> root_;
    RoutineRunner routines_;
    HandlerTable handlers_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Element*> drawOrder_;
    bool started_ = false;
};

// Progress of a background scene load.
class AsyncOperation {
  public:
    float progress = 0;  // 0..1; stays at 0.9 while activation is held
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
  public:
    static SceneManager& Get();
    SceneManager();
    ~SceneManager();

    // Where scene files live (assets/scenes); set by the app.
    void SetSceneDir(std::string dir) { sceneDir_ = std::move(dir); }
    const std::string& sceneDir() const { return sceneDir_; }

    // Builds the named scene over the next frames; activation replaces the current scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
    // Builds and activates at once (start-up, tests). Throws SceneError.
    void LoadScene(const std::string& name);
    // Reads and builds the named scene without activating it. Throws SceneError.
    std::unique_ptr<Scene> BuildNamed(const std::string& name);
    // Builds a scene from JSON text without activating it; `file` names it in errors. Throws SceneError.
    std::unique_ptr<Scene> Build(const std::string& name, std::string_view json, const std::string& file);
    void Activate(std::unique_ptr<Scene> scene);

    Scene* active() const { return active_.get(); }
    // One frame of loading work; the loop calls it after the routines.
    void Tick();
    void Unload();  // ends the current scene (tests, quit)
    bool loading() const { return static_cast<bool>(pending_); }

  private:
    struct Pending;
    std::string sceneDir_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Pending> pending_;
    RoutineRunner idleRoutines_;  // routines started while no scene is active (tests of single behaviours)
    friend RoutineRunner& Routines();
};

// The one object of type T that the current scene holds, found on first use and kept until it dies.
// The object registers itself while it is constructed; the cast to T waits until it is asked for, when the
// object is whole.
template <class T>
class SingleInstance {
  public:
    static T* Current() { return static_cast<T*>(current_); }

  protected:
    SingleInstance() { current_ = this; }
    ~SingleInstance() {
        if (current_ == this) current_ = nullptr;
    }

  private:
    static SingleInstance* current_;
};
template <class T>
SingleInstance<T>* SingleInstance<T>::current_ = nullptr;

template <class T>
T& Instance() {
    return *T::Current();
}
template <class T>
T* TryInstance() {
    return T::Current();
}

}  // namespace qv
