// The board's costs: the full cover re-check of a full board (with the overlap index, and beside it every
// pair compared), and one pick's logic.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "core/game_master.h"
#include "core/stage_map_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/player_info_manager.h"
#include "screens/menu_manager.h"

namespace qv {
namespace {

// The real main scene on the headless backend with every one of the 1,386 cells dealt and settled.
class FullBoard {
  public:
    // With no record given, every cell of the board holds a tile.
    explicit FullBoard(std::string record = {}) {
        Prefs::Use(store_.get());
        System::SetLanguageOverride("en");
        Time::Reset();
        Tweens::SetCapacity(1250, 50);
        Audio::Use(MakeSilentAudio());
        Engine::Get().Init(MakeHeadlessBackend(720, 1280));
        SceneManager::Get().SetSceneDir(std::string(QUORVEL_SOURCE_DIR) + "/assets/scenes");
        SceneManager::Get().LoadScene("MainScene");
        // The loading sequence deals (and parks) a board of its own; the measured round comes after it.
        headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10);
        if (record.empty()) {
            record.assign(StageMapManager::kRecordLength, '1');
            record.back() = 'Z';
        }
        Instance<StageMapManager>().listStageDB = rules::StageRecords(4, record);
        Instance<PlayerInfoManager>().currentStageNum = 3;
        gm().InitGame(false);
        headless::RunFor(4);
    }
    ~FullBoard() {
        Engine::Get().Shutdown();
        Audio::Use(nullptr);
        Prefs::Use(nullptr);
    }
    GameMaster& gm() { return Instance<GameMaster>(); }

  private:
    std::unique_ptr<PrefsStore> store_ = PrefsStore::InMemory();
};

// Budget: 50 microseconds for the whole board.
void BM_CoverRecheckFullBoard(benchmark::State& state) {
    FullBoard board;
    for (auto _ : state)
        board.gm().RecheckCoverAll();
}
BENCHMARK(BM_CoverRecheckFullBoard)->Unit(benchmark::kMicrosecond);

// A stage as the game ships them: the last of the built-in database (120 tiles on six layers).
std::string ShippedStage() {
    StageMapManager db;
    std::ostringstream log;
    db.LoadDBText(Files::BuiltinStageText(), log);
    return std::string(db.listStageDB.back());
}

void BM_CoverRecheckShippedStage(benchmark::State& state) {
    FullBoard board(ShippedStage());
    for (auto _ : state)
        board.gm().RecheckCoverAll();
    state.counters["tiles"] = board.gm().totalCount;
}
BENCHMARK(BM_CoverRecheckShippedStage)->Unit(benchmark::kMicrosecond);

// The same decisions without the index: every on tile against every other, for the ratio.
void BM_CoverRecheckBruteForce(benchmark::State& state) {
    FullBoard board;
    std::vector<Tile*> tiles;
    board.gm().ForEachBoardTile([&](Tile& t) { tiles.push_back(&t); });
    std::vector<Rect2> boxes;
    for (Tile* t : tiles)
        boxes.push_back(t->colCheckBox->WorldRect());
    int covered = 0;
    for (auto _ : state) {
        covered = 0;
        for (size_t a = 0; a < tiles.size(); ++a) {
            if (!tiles[a]->isOn) continue;
            const Rect2 query{boxes[a].center, boxes[a].halfExtents * 0.5f};
            for (size_t b = 0; b < tiles.size(); ++b)
                if (tiles[b]->isOn && tiles[b]->tileLayerNumber > tiles[a]->tileLayerNumber &&
                    boxes[b].Overlaps(query)) {
                    ++covered;
                    break;
                }
        }
        benchmark::DoNotOptimize(covered);
    }
    state.counters["covered"] = covered;
}
BENCHMARK(BM_CoverRecheckBruteForce)->Unit(benchmark::kMicrosecond);

// Budget: 5 microseconds. A pick of an uncovered tile, then the take-back of its state by hand so every
// iteration picks from the same board: the tile back on, the queue and history emptied.
// Argument 0: the full board (a tile of layer 14 over thirteen others); 1: the shipped stage.
void BM_PickLogic(benchmark::State& state) {
    FullBoard board(state.range(0) == 0 ? std::string() : ShippedStage());
    GameMaster& gm = board.gm();
    Tile* tile = nullptr;
    gm.ForEachBoardTile([&](Tile& t) {
        if (t.isOn && t.isEnable && (!tile || t.tileLayerNumber > tile->tileLayerNumber)) tile = &t;
    });
    for (auto _ : state) {
        gm.OnSelectedTile(tile);
        state.PauseTiming();
        Tweens::KillAll(false);
        StopAllRoutines(&gm);
        gm.listTileHistory.clear();
        gm.arrayQueueTileTypes.fill(-1);
        gm.arrayAnimTileTargets.fill(-1);
        tile->ShowBlock();
        tile->CheckAllBlockOverlap();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickLogic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
