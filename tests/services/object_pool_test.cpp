// The pool of effect players: copies made when the scene starts, handed out and taken back, and a scene
// that gives it something it cannot copy.

#include "services/object_pool.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/scene.h"
#include "support/headless_game.h"

namespace qv {
namespace {

// Both arguments are JSON objects pasted in as they are. The pool has scale 2 and its template 3,
// so a copy's local scale of 1 or 3 can be told from the pool's own.
std::string PoolScene(const std::string& settings, const std::string& templateComponents) {
    return R"({"roots": [{"name": "audioPool", "scale": 2, "components": {"ObjectPool": )" + settings +
           R"(}, "children": [{"name": "obj", "active": false, "scale": 3, "components": )" +
           templateComponents + "}]}]}";
}

class ObjectPoolTest : public ::testing::Test {
  protected:
    // Lets a SceneError pass to the caller. The reference belongs to the scene just activated and
    // is not for use after the next Start().
    ObjectPool& Start(const std::string& json) {
        SceneManager::Get().Activate(SceneManager::Get().Build("Pool", json, "Pool.json"));
        return *SceneManager::Get().active()->root().Find("audioPool")->Get<ObjectPool>();
    }
    test::HeadlessGame game;
};

TEST_F(ObjectPoolTest, MakesItsCopiesAndHandsThemOutUntilNoneIsLeft) {
    for (const bool resizable : {true, false}) {
        SCOPED_TRACE(resizable ? "resizable" : "kept at the template's scale");
        ObjectPool& pool = Start(
            PoolScene(R"({"count": 3, "isResizable": )" + std::string(resizable ? "true" : "false") + "}",
                      R"({"EffectPlayer": {}})"));
        ASSERT_EQ(pool.stackPool.size(), 3u);
        for (const Element* copy : pool.stackPool) {
            EXPECT_EQ(copy->parent(), pool.element());
            EXPECT_FALSE(copy->activeSelf());
            EXPECT_NE(copy->Get<EffectPlayer>(), nullptr);
            EXPECT_EQ(copy->localScale, resizable ? Vec2(1, 1) : Vec2(3, 3));
        }
        Element* a = pool.Pop();
        Element* b = pool.Pop();
        Element* c = pool.Pop();
        ASSERT_TRUE(a && b && c);
        EXPECT_TRUE(a->activeSelf());
        // Three copies are out of a count of 3, so the pool gives null and makes no fourth.
        EXPECT_EQ(pool.Pop(), nullptr);
        pool.Push(b);
        EXPECT_FALSE(b->activeSelf());
        // b is the only copy inside at this point, so this shows reuse but nothing about the order
        // of several.
        EXPECT_EQ(pool.Pop(), b);
    }
}

TEST_F(ObjectPoolTest, ATemplateOrACountItCannotTakeStopsTheSceneWithItsName) {
    struct Case {
        const char* what;
        std::string settings, components, says;
    };
    // Each case has one thing wrong. 40000 is above 32767, the largest signed 16-bit value, though
    // it would fit an unsigned one. The text in says must occur in the error's message.
    const Case cases[] = {
        {"a template that is no effect player", R"({"count": 2})", R"({"Image": {}})", "EffectPlayer"},
        {"a count beyond 16 bits", R"({"count": 40000})", R"({"EffectPlayer": {}})", "\"count\""},
        {"a setting it does not know", R"({"count": 2, "size": 4})", R"({"EffectPlayer": {}})", "\"size\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Start(PoolScene(c.settings, c.components));
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "the scene started";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace qv
