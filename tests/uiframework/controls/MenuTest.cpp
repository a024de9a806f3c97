#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QMouseEvent>
#include <QWidget>

#include "controls/CSFQTMenu.h"
#include "uiframework/QtTestApp.h"
#include "QtTestWait.h"
#include "support/SFQTHelpers.h"
#include "uiframework/SkinFolder.h"

namespace {

class MenuSink : public ISFMenuEvent {
public:
    std::vector<int> ids;
    std::vector<bool> shownWhenReported;
    QWidget* menu = nullptr;
    void Menu_OnAction(int id) override {
        ids.push_back(id);
        shownWhenReported.push_back(menu != nullptr && menu->isVisible());
    }
};

// The menu pops up without blocking, so a test can send the release a user's click would
// end with straight to the shown menu; the offscreen platform has no pointer to move.
void ReleaseOver(QMenu* menu, QAction* action, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at = menu->actionGeometry(action).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, menu->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, menu->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &release);
}

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        top.resize(300, 300);
        top.show();
        menu = new CSFQTMenu(&sink);
        sink.menu = menu;
        ASSERT_EQ(menu->Create(0, tagRECT{0, 0, 0, 0}, &top, 0), 1);
        help = static_cast<QAction*>(menu->AddAction(L"Help", 1093));
        menu->AddSeparator();
        about = static_cast<QAction*>(menu->AddAction(L"Über", 1092));
        separator = menu->actions().at(1);
        menu->Popup(20, 20);
        ASSERT_TRUE(ProcessEventsUntil([&] { return menu->isVisible(); }));
    }

    std::unique_ptr<QApplication> app = MakeOffscreenApp();
    MenuSink sink;  // outlives the menu
    QWidget top;
    CSFQTMenu* menu = nullptr;  // owned by top
    QAction* help = nullptr;
    QAction* about = nullptr;
    QAction* separator = nullptr;
};

TEST_F(MenuFixture, LeftReleaseOverAnItemReportsItsIdBeforeTheMenuCloses) {
    EXPECT_EQ(menu->parentWidget(), &top);
    EXPECT_EQ(menu->windowType(), Qt::Popup);  // still a popup after Create
    EXPECT_EQ(about->text(), QStringLiteral("Über"));
    EXPECT_TRUE(separator->isSeparator());
    int triggered = 0;
    QObject::connect(help, &QAction::triggered, [&] { ++triggered; });
    ReleaseOver(menu, help);
    EXPECT_EQ(sink.ids, (std::vector<int>{1093}));
    EXPECT_EQ(sink.shownWhenReported, (std::vector<bool>{true}));
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !menu->isVisible(); }));

    menu->Popup(20, 20);
    ASSERT_TRUE(ProcessEventsUntil([&] { return menu->isVisible(); }));
    ReleaseOver(menu, about);  // the separator between them does not shift the ids
    EXPECT_EQ(sink.ids, (std::vector<int>{1093, 1092}));
}

TEST_F(MenuFixture, SeparatorsOtherButtonsAndTheKeyboardReportNothing) {
    ReleaseOver(menu, separator);
    ReleaseOver(menu, help, Qt::RightButton);
    help->trigger();  // what choosing with the arrow keys and Enter ends in
    EXPECT_TRUE(sink.ids.empty());
}

TEST_F(MenuFixture, SubMenuItemsDoNotReport) {
    auto* sub = static_cast<QMenu*>(menu->AddMenu(L"More"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->parent(), menu);
    QAction* inner = sub->addAction(QStringLiteral("Inner"));
    inner->setData(7);
    ReleaseOver(menu, sub->menuAction());  // the sub-menu's own entry carries no id
    sub->popup(QPoint(150, 20));
    ASSERT_TRUE(ProcessEventsUntil([&] { return sub->isVisible(); }));
    ReleaseOver(sub, inner);
    EXPECT_TRUE(sink.ids.empty());
}

TEST(Menu, WithoutSinkNothingIsReportedAndTheSkinFillsTheBase) {
    auto app = MakeOffscreenApp();
    SkinFolder skin;
    skin.AddSolid(QStringLiteral("menu.png"), 4, 4, QColor(10, 20, 30));
    QWidget top;
    auto* menu = new CSFQTMenu(nullptr);
    menu->Create(0, tagRECT{}, &top, 0);
    auto* item = static_cast<QAction*>(menu->AddAction(L"Item", 5));
    EXPECT_EQ(item->data().toInt(), 5);
    // The skin path is taken as given, not under the skin root.
    const QString path = SFQTGetSkinPath() + QStringLiteral("menu.png");
    EXPECT_EQ(menu->SetSkin(path.toStdWString().c_str()), 1);
    EXPECT_EQ(menu->palette().brush(QPalette::Active, QPalette::Base).texture().toImage().pixelColor(1, 1),
              QColor(10, 20, 30));
    menu->Popup(10, 10);
    ASSERT_TRUE(ProcessEventsUntil([&] { return menu->isVisible(); }));
    ReleaseOver(menu, item);
}

}  // namespace
