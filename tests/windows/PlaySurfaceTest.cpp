// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The play surface on its own, in a process with no other window: what it is told when it is
// made is all it knows of the game.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <memory>
#include <vector>

#include "BoardState.h"
#include "PlaySurface.h"
#include "Rules.h"

namespace {

class PlaySurfaceAlone : public testing::Test {
protected:
    void SetUp() override {
        BoardState.NumberCells(1);
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 300);
        surface_ = new TPlaySurface(
            window_.get(), [this](int cell) { pressed_.push_back(cell); },
            [this] { return english_; });
        surface_->setGeometry(0, 0, 300, 300);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // Nothing but this test's own window: no main window answers for the surface.
        ASSERT_EQ(QApplication::topLevelWidgets(), QWidgetList{window_.get()});
    }

    QAccessibleInterface* Cell(int cell) const {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(surface_);
        return table != nullptr ? table->child(cell) : nullptr;
    }

    // Asks for a cell's one action, as a screen reader does.
    void Press(int cell) const {
        QAccessibleInterface* accessible = Cell(cell);
        ASSERT_NE(accessible, nullptr);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        actions->doAction(QAccessibleActionInterface::pressAction());
    }

    std::unique_ptr<QWidget> window_;
    TPlaySurface* surface_ = nullptr;
    std::vector<int> pressed_;
    int32_t english_ = 0;
};

TEST_F(PlaySurfaceAlone, ACellsPressReachesWhomTheSurfaceWasMadeForFromTheEventLoop) {
    for (int cell : {0, 36, 99}) Press(cell);
    // A press may open a modal window: it must not run inside the screen reader's call.
    EXPECT_TRUE(pressed_.empty());
    QTRY_COMPARE(pressed_.size(), size_t{3});
    EXPECT_EQ(pressed_, (std::vector<int>{0, 36, 99}));
}

TEST_F(PlaySurfaceAlone, APressWhileAModalWindowBlocksTheSurfaceDoesNothing) {
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Press(36);
    QTest::qWait(50);
    EXPECT_TRUE(pressed_.empty());

    dialog.hide();
    Press(36);
    QTRY_COMPARE(pressed_, std::vector<int>{36});
}

TEST_F(PlaySurfaceAlone, ASurfaceGoneBeforeItsPressRunsCallsNobody) {
    Press(36);
    delete surface_;
    surface_ = nullptr;
    QTest::qWait(50);
    EXPECT_TRUE(pressed_.empty());
}

struct NameCase {
    const char* name;
    int32_t english;
    int32_t number;
    const char* heard;
};

class CellNames : public PlaySurfaceAlone, public testing::WithParamInterface<NameCase> {};

TEST_P(CellNames, FollowTheLanguageTheSurfaceIsTold) {
    const NameCase& c = GetParam();
    BoardState.Numbers[3][6] = c.number;
    english_ = c.english;
    QAccessibleInterface* cell = Cell(36);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), c.heard);
    EXPECT_EQ(surface_->CellName(36).toStdString(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellNames,
                         testing::Values(NameCase{"NumberInJapanese", 0, 37, "37"},
                                         NameCase{"NumberInEnglish", 1, 37, "37"},
                                         NameCase{"TakenInJapanese", 0, 0, "取った"},
                                         NameCase{"TakenInEnglish", 1, 0, "taken"},
                                         // Only 1 is English, as the main window keeps it.
                                         NameCase{"TakenWithAnyOtherValue", 2, 0, "取った"}),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
