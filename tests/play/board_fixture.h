#pragma once

// The real start scene with the board, driven through its handlers and touches.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../returning_player.h"
#include "app/registry.h"
#include "board_probe.h"
#include "platform/fakes/fakes.h"
#include "record/saved_record.h"

namespace zk {

inline std::string CellName(int n) {
    return std::string("ImageQ") + (n < 10 ? "0" : "") + std::to_string(n);
}

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game = StartReturningPlayer(platform, registry, 100, 1);
        board = game->engine().Find<TestTouch>("TestTouch");
        ASSERT_NE(board, nullptr);
        probe = std::make_unique<TestTouchProbe>(*board);
    }

    // Runs a handler of the board as a button does; false when it ended with an error.
    bool Call(const std::string& handler) {
        const std::size_t before = platform.log.lines.size();
        game->engine().CallHandler("TestTouch." + handler);
        return platform.log.lines.size() == before;
    }
    SceneObject& Object(const std::string& name) {
        SceneObject* o = game->scene().FindAny(name);
        if (o == nullptr) throw MissingReference(name);
        return *o;
    }
    SceneObject& Cell(int n) { return Object(CellName(n)); }
    std::string Text(const std::string& name) { return game->TextOf(name); }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    std::unique_ptr<HeadlessGame> game;
    TestTouch* board = nullptr;
    std::unique_ptr<TestTouchProbe> probe;
};

}  // namespace zk
