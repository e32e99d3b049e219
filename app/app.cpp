#include "app/app.h"

#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/script.h"
#include "core/rules/stage_text.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/fitted_pictures.h"
#include "platform/host.h"
#include "platform/launch.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"

namespace qv {

namespace {

constexpr const char* kFirstScene = "HeadScene";
// --play is a designer's shortcut: straight into the main scene, past the splash and the title.
constexpr const char* kPlayScene = "MainScene";
// --editor: the main scene with the level editor over it, also past the splash and the title.
constexpr const char* kEditorScene = "EditorScene";
constexpr const char* kPrefsFile = "prefs.sqlite";

// The stages of a database text, read as the game will read it; what it drops the game reports itself.
int PlayableStages(std::string_view stageText) {
    const size_t records = rules::ReadStageText(stageText, rules::RecordKind::kGame,
                                                rules::TextLife::kLasting, [](const rules::DroppedPiece&) {})
                               .size();
    return rules::PlayableStageCount(records);
}

struct FirstScene {
    std::unique_ptr<Scene> scene;
    std::optional<FittedPictures> fitted;  // the splash's pictures at the window's size
};

std::string StagesText(int stages) {
    if (stages == 0) return "the stage database holds no stage";
    if (stages == 1) return "there is 1 stage, index 0";
    return "there are " + std::to_string(stages) + " stages, indexes 0 to " + std::to_string(stages - 1);
}

}  // namespace

int RunApp(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.lang) {
        if (!System::SetLanguageOverride(*options.lang)) {
            err << "quorvel: \"" << *options.lang << "\" is not a language code\n" << Usage();
            return 2;
        }
        // As on a device in a language the game has no words for.
        if (System::GetSystemLanguage() == SystemLanguage::Unknown)
            err << "quorvel: no language is known by \"" << *options.lang << "\"; the game shows English\n";
    }
    if (options.stageDb) {
        auto text = Files::ReadText(*options.stageDb);
        if (!text) {
            err << "quorvel: cannot read the stage database \"" << *options.stageDb << "\"\n";
            return 2;
        }
        Files::UseStageText(std::move(*text));
    }
    if (!Files::FindAssetDir()) {
        err << "quorvel: the game's files (scenes, pictures, sounds) are not found";
        const std::vector<std::filesystem::path> looked = Files::AssetDirCandidates();
        if (looked.empty()) err << ": the program's own folder is not known; QUORVEL_ASSET_DIR can name them";
        for (size_t i = 0; i < looked.size(); ++i)
            err << (i == 0 ? "; looked in " : " and ") << looked[i];
        err << "\n";
        return 1;
    }
    try {
        // Read before any window opens, so a broken table is one message at start, not a failed scene.
        LocalManager::Captions();
        LoadFormats();
    } catch (const LanguageTableError& e) {
        err << "quorvel: " << e.what() << "\n";
        return 1;
    }
    if (options.play) {
        const int stages = PlayableStages(Files::BuiltinStageText());
        if (*options.play >= stages) {
            err << "quorvel: --play " << *options.play << " is past the last stage: " << StagesText(stages)
                << "\n"
                << Usage();
            return 2;
        }
    }
    std::ifstream scriptFile;
    if (options.script && *options.script != "-") {
        // A folder opens as a stream that reads nothing: the script would end at once with no word.
        std::error_code ec;
        if (std::filesystem::is_directory(*options.script, ec)) {
            err << "quorvel: the script \"" << *options.script << "\" is a folder\n";
            return 2;
        }
        scriptFile.open(*options.script);
        if (!scriptFile) {
            err << "quorvel: cannot read the script \"" << *options.script << "\"\n";
            return 2;
        }
    }

    // A game on a data folder of its own (a test, a second player) keeps its cache in that folder too, so
    // it leaves nothing in the user's cache and two such games never overwrite each other's share picture.
    if (options.dataDir)
        Files::Configure(*options.dataDir, std::filesystem::path(*options.dataDir) / "cache");
    else
        Files::Configure(Files::DefaultDataDir(), Files::DefaultCacheDir());
    if (!options.dataDir && !Files::HomeDir())
        err << "quorvel: no home folder is known (HOME is unset and the password database has none); saved "
               "progress is kept in "
            << Files::DataDir() << "\n";
    Files::FolderLock lock;
    if (!lock.Take(Files::DataDir())) {
        err << "quorvel: the game is already running with the data folder " << Files::DataDir() << "\n";
        return 1;
    }
    Random::SetGlobalSeed(options.seed);
    Launch::Get().editorMode = options.editor;
    Launch::Get().unlockMode = options.unlock;
    Launch::Get().playStage = options.play;

    Time::Reset();
    Tweens::SetCapacity(1250, 50);
    SceneManager::Get().SetSceneDir((Files::AssetDir() / "scenes").string());
    // Opening the window is most of the launch, and all of it SDL's: the saved progress is opened and the
    // first scene read and built (its pictures decoded, the splash's fitted to the window) on a thread of
    // its own meanwhile. Nothing else touches the game until both are done, and the scene becomes the
    // active one only then, on this thread. What the store has to say waits for the thread too. A browser has
    // no threads: there the work runs when it is waited for, once the window is open.
    std::unique_ptr<PrefsStore> store;
    std::ostringstream storeLog;
    std::future<FirstScene> firstScene = std::async(host::BesideLaunch(), [&] {
        // The editor reads no saved progress, and its test plays must not write any: the player's progress in
        // the same folder stays as it was.
        store = options.editor ? PrefsStore::InMemory()
                               : PrefsStore::Open(Files::DataDir() / kPrefsFile, storeLog);
        Prefs::Use(store.get());
        const char* scene = options.editor ? kEditorScene : options.play ? kPlayScene : kFirstScene;
        FirstScene first{SceneManager::Get().BuildNamed(scene), {}};
        if (!options.play && !options.editor)
            first.fitted.emplace(*first.scene, Vec2{static_cast<float>(options.windowWidth),
                                                    static_cast<float>(options.windowHeight)});
        return first;
    });

    std::unique_ptr<Backend> backend;
    if (options.headless) {
        backend = MakeHeadlessBackend(options.windowWidth, options.windowHeight);
        Audio::Use(MakeSilentAudio());
    } else {
        std::string error;
        backend = MakeSdlBackend(options.windowWidth, options.windowHeight, error);
        if (!backend) {
            firstScene.wait();
            err << storeLog.str() << "quorvel: cannot open the window: " << error << "\n";
            Prefs::Use(nullptr);
            return 1;
        }
    }
    Engine::Get().Init(std::move(backend));
    firstScene.wait();
    err << storeLog.str();
    host::TellStoreProblems(storeLog.str());

    int status = 0;
    try {
        FirstScene first = firstScene.get();
        std::vector<std::shared_ptr<Sprite>> replaced;
        if (first.fitted) replaced = first.fitted->Apply(Engine::Get().backend().ScreenSize());
        SceneManager::Get().Activate(std::move(first.scene));
        // The sound device opens once the first frame shows, so the launch does not wait for it (the splash
        // is silent); the pictures the splash no longer shows are freed then too, a millisecond it need not
        // wait for either.
        Engine::Get().AfterFirstFrame(
            [windowed = !options.headless, replaced = std::move(replaced)]() mutable {
                host::FirstFrameShown();
                replaced.clear();
                if (windowed) Audio::Use(MakeSdlAudio());
            });
        if (options.script) {
            ScriptRunner runner(out);
            if (!runner.Run(*options.script == "-" ? std::cin : scriptFile)) {
                err << "quorvel: the script \"" << *options.script << "\" has a line longer than "
                    << kMaxScriptLine << " bytes; it stopped there\n";
                status = 2;
            }
        } else {
            Engine::Get().Run();
        }
    } catch (const SceneError& e) {
        err << "quorvel: " << e.what() << "\n";
        status = 1;
    }
    Engine::Get().Shutdown();
    if (!Prefs::Save()) {
        err << "quorvel: the last changes were not saved to " << store->path() << " (" << store->saveError()
            << ")\n";
        if (status == 0) status = 1;
    }
    Prefs::Use(nullptr);
    Audio::Use(nullptr);
    return status;
}

}  // namespace qv
