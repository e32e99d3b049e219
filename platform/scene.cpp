/*
 * Builds scenes from their JSON files, starts them, runs their behaviours and swaps one scene for
 * the next. SceneManager loads at once or spread over several Tick calls; both ways end in its
 * Activate, which destroys the old scene, then lays out and activates the new one. Scene::Activate
 * binds the behaviours, registers their handlers, connects widgets to them, then runs Awake and
 * Start, in that order. A name that cannot be bound or resolved there ends in a SceneError that
 * says where in the scene it came from.
 */
#include "platform/scene.h"

#include <algorithm>
#include <limits>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "platform/scene_builder.h"
#include "platform/scene_source.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace qv {

namespace {
// Elements built per frame by a background load: MainScene's ~8,700 elements take some twenty frames,
// so the loading bar moves and no frame stalls.
constexpr int kElementsPerFrame = 400;
// A load holds at this progress until its activation is allowed.
constexpr float kHeldProgress = 0.9f;
}  // namespace

// ---- Binder ----

namespace {
// Searches the subtree, root included, for an element of this name; a behaviour's names are unique
// within its root.
Element* FindByName(Element& root, std::string_view name, int& matches) {
    // Counts every match instead of stopping at the first, so that Find can reject an ambiguous
    // name.
    Element* found = nullptr;
    root.ForEach([&](Element& e) {
        if (e.name() == name) {
            if (!found) found = &e;
            ++matches;
        }
    });
    return found;
}
}  // namespace

Element& Binder::Find(std::string_view name) const {
    // A qualified name ("Popup/textTitle") is a path below the root.
    if (name.find('/') != std::string_view::npos) {
        if (Element* e = root_.Find(name)) return *e;
        throw SceneError(owner_ + ": no element \"" + std::string(name) + "\" under \"" + root_.FullPath() +
                         "\"");
    }
    int matches = 0;
    Element* e = FindByName(root_, name, matches);
    if (!e)
        throw SceneError(owner_ + ": no element named \"" + std::string(name) + "\" under \"" +
                         root_.FullPath() + "\"");
    if (matches > 1)
        throw SceneError(owner_ + ": " + std::to_string(matches) + " elements are named \"" +
                         std::string(name) + "\" under \"" + root_.FullPath() + "\"");
    return *e;
}

Element& Binder::FindInScene(std::string_view path) const {
    if (Element* e = sceneRoot_.Find(path)) return *e;
    throw SceneError(owner_ + ": no element \"" + std::string(path) + "\" in the scene");
}

std::vector<Element*> Binder::FindAllInScene(std::string_view name) const {
    if (!indexed_) {
        // The first call indexes the whole scene and later calls on this Binder reuse the index,
        // so elements created in between are missing from it. An unknown name gives an empty list,
        // not an error.
        sceneRoot_.ForEach([&](Element& e) { byName_[e.name()].push_back(&e); });
        indexed_ = true;
    }
    const auto it = byName_.find(name);
    return it == byName_.end() ? std::vector<Element*>{} : it->second;
}

void Binder::BindArray(std::string_view name, std::vector<Element*>& field, size_t expected) const {
    Element& parent = Find(name);
    field.clear();
    // Takes direct children only, in their order, so an index in the field is the position under
    // the parent; an expected count of 0 accepts any number.
    for (const auto& c : parent.children())
        field.push_back(c.get());
    if (expected != 0 && field.size() != expected)
        throw SceneError(owner_ + ": \"" + parent.FullPath() + "\" has " + std::to_string(field.size()) +
                         " elements, expected " + std::to_string(expected));
}

// ---- Handlers and behaviours ----

void HandlerTable::Add(std::string name, Handler handler) {
    handlers_[std::move(name)] = std::move(handler);
}

// The result points into the table. ResolveHandlers keeps it in widget callbacks, so an entry must
// stay where it is for as long as a widget can fire.
const HandlerTable::Handler* HandlerTable::Find(std::string_view name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> HandlerTable::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : handlers_)
        names.push_back(name);
    return names;
}

void Behaviour::Bind(const Binder& binder) {
    Fields::Bind(*this, binder);
}

void Behaviour::RegisterHandlers(HandlerTable& handlers) {
    Fields::Register(*this, handlers);
}

void Behaviour::WriteState(nlohmann::json& out) {
    Fields::Write(*this, out);
}

Behaviour::~Behaviour() {
    // A value tween or a routine of a behaviour usually holds its `this`.
    Tweens::Forget(this);
    if (scene_) scene_->routines().StopAll(this);
}

BehaviourRegistry& BehaviourRegistry::Get() {
    static BehaviourRegistry registry;
    return registry;
}

bool BehaviourRegistry::Add(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
    return true;
}

std::unique_ptr<Behaviour> BehaviourRegistry::Make(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

bool BehaviourRegistry::Has(std::string_view name) const {
    return factories_.count(name) != 0;
}

// ---- Scene ----

Scene::Scene(std::string name) : name_(std::move(name)), root_(std::make_unique<Element>("")) {}

Scene::~Scene() {
    // Routines first: their frames may point into the behaviours.
    routines_.Clear();
    // ~Behaviour stops its routines through scene_; cleared here, it keeps behaviours that die
    // with root_ from reaching into a scene already being destroyed.
    for (Behaviour* b : behaviours_)
        b->scene_ = nullptr;
    root_.reset();
}

const std::vector<Element*>& Scene::RootsInDrawOrder() {
    drawOrder_.clear();
    for (const auto& c : root_->children())
        drawOrder_.push_back(c.get());
    // Equal orders keep the children's order: A, B, C with 1, 0, 1 come out as B, A, C. The list
    // is a member refilled by each call, so a held reference changes with the next one.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Element* x, const Element* y) { return x->sortingOrder < y->sortingOrder; });
    return drawOrder_;
}

void Scene::ResolveHandlers() {
    auto resolve = [&](Element& e, const std::string& handler) -> const HandlerTable::Handler* {
        if (handler.empty()) return nullptr;
        if (const HandlerTable::Handler* h = handlers_.Find(handler)) return h;
        throw SceneError(Origin(e) + ": \"" + e.FullPath() + "\" names the unknown handler \"" + handler +
                         "\"");
    };
    root_->ForEach([&](Element& e) {
        // The argument is copied now, so a later change of the button's argument does not reach
        // the callback.
        if (auto* b = e.Get<Button>())
            if (const auto* h = resolve(e, b->handler)) b->onClick = [h, arg = b->argument] { (*h)(arg); };
        if (auto* t = e.Get<Toggle>())
            if (const auto* h = resolve(e, t->handler))
                t->onValueChanged = [h](bool on) { (*h)(on ? "1" : "0"); };
        if (auto* f = e.Get<InputField>())
            if (const auto* h = resolve(e, f->handler))
                f->onEndEdit = [h](const std::string& text) { (*h)(text); };
    });
}

void Scene::Activate() {
    // Widgets whose parts are children show their state now that every child exists.
    root_->ForEach([](Element& e) {
        if (auto* t = e.Get<Toggle>()) t->SetIsOnWithoutNotify(t->isOn());
        if (auto* f = e.Get<InputField>()) f->SetTextWithoutNotify(f->text());
    });
    // Each phase finishes for all behaviours before the next begins, so Start can rely on what
    // another behaviour set up in Awake.
    for (Behaviour* b : behaviours_) {
        try {
            b->Bind(Binder(*b->element(), std::string(b->TypeName()), root_.get()));
        } catch (const SceneError& e) {
            throw SceneError(Origin(*b->element()) + ": " + e.what());
        }
    }
    // The table is complete before names are resolved, so a widget can name a handler of any
    // behaviour in the scene.
    for (Behaviour* b : behaviours_)
        b->RegisterHandlers(handlers_);
    ResolveHandlers();
    // Binding and resolving are over; from here on Origin answers with file_ alone.
    places_.clear();
    files_.clear();
    for (Behaviour* b : behaviours_)
        b->Awake();
    for (Behaviour* b : behaviours_)
        b->Start();
    started_ = true;
}

std::string Scene::Origin(const Element& e) const {
    auto it = places_.find(&e);
    return it == places_.end() ? file_ : it->second.lines->Where(it->second.offset);
}

void Scene::Update() {
    for (Behaviour* b : behaviours_)
        if (b->updates_ && b->enabled && b->element()->activeInHierarchy()) b->Update();
}

void Scene::ApplicationPause(bool paused) {
    for (Behaviour* b : behaviours_)
        if (b->enabled && b->element()->activeInHierarchy()) b->OnApplicationPause(paused);
}

// ---- SceneManager ----

struct SceneManager::Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<SceneBuilder> builder;
};

// Defined here, where Pending is a complete type, as destroying the unique_ptr to it requires.
SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
    static SceneManager manager;
    return manager;
}

namespace {
std::string ReadSceneFile(const std::string& dir, const std::string& name, std::string& path) {
    path = dir + "/" + name + ".json";
    auto text = Files::ReadText(path);
    if (!text) throw SceneError(path + ": the scene file cannot be read");
    return *text;
}
}  // namespace

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, std::string_view json,
                                           const std::string& file) {
    SceneBuilder builder(name, json, file, sceneDir_);
    builder.Build(std::numeric_limits<int>::max());
    return builder.Take();
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    active_.reset();  // ends the old scene and all its routines
    Engine::Get().events().Reset();
    // In place before Scene::Activate runs, so that Routines() called from Awake or Start reaches
    // the new scene's runner.
    active_ = std::move(scene);
    // Laid out before its behaviours start, so they can measure what they set up.
    if (Engine::Get().ready()) Engine::Get().Layout();
    active_->Activate();
}

std::unique_ptr<Scene> SceneManager::BuildNamed(const std::string& name) {
    std::string path;
    const std::string text = ReadSceneFile(sceneDir_, name, path);
    return Build(name, text, path);
}

void SceneManager::LoadScene(const std::string& name) {
    // The new scene is built in full first: a file that cannot be read throws while the old scene
    // is still in place.
    Activate(BuildNamed(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
    // One load is pending at a time: a new request drops an unfinished one, whose operation then
    // stays unfinished. The file is read in Tick, so a missing one throws there and not here.
    pending_ = std::make_unique<Pending>();
    pending_->name = std::move(name);
    pending_->op = std::make_shared<AsyncOperation>();
    return pending_->op;
}

void SceneManager::Tick() {
    if (!pending_) return;
    Pending& p = *pending_;
    if (!p.builder) {
        // The first frame reads and parses the file and the files it includes.
        std::string path;
        const std::string text = ReadSceneFile(sceneDir_, p.name, path);
        p.builder = std::make_unique<SceneBuilder>(p.name, text, path, sceneDir_);
        p.op->progress = 0.05f;
        return;
    }
    if (!p.builder->Build(kElementsPerFrame)) {
        // Building fills the range from 0.05 to 0.9: a fraction of 0.5 shows as 0.475.
        p.op->progress = 0.05f + (kHeldProgress - 0.05f) * p.builder->fraction();
        return;
    }
    p.op->progress = kHeldProgress;
    // While the load is held, each Tick calls Build again, so a finished builder must go on
    // returning true.
    if (!p.op->allowSceneActivation) return;
    // Taken out of pending_ first, because Awake or Start of the new scene may request another
    // load, which replaces pending_.
    std::unique_ptr<Pending> done = std::move(pending_);
    done->op->progress = 1;
    done->op->isDone = true;
    Activate(done->builder->Take());
}

void SceneManager::Unload() {
    pending_.reset();
    active_.reset();
}

RoutineRunner& Routines() {
    SceneManager& m = SceneManager::Get();
    // With no scene active, as after Unload, routines go to a runner of the manager's own.
    return m.active() ? m.active()->routines() : m.idleRoutines_;
}

}  // namespace qv
