/*
 * Tests message-map dispatch, where a sink's static table binds a message kind, a code, an
 * inclusive id range and an optional signature to a member function. Lookup walks the rows in
 * order until the end row and calls the first match. The tests cover command, notify and
 * UI-message dispatch through the sink's own entry points, and the id array each sink caches from
 * its UI rows. They also cover custom events sent to a real widget that passes them to
 * SFDispatchCustomEvent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QWidget>

#include "uiframework/QtTestApp.h"
#include "interfaces/SFControlEvents.h"
#include "interfaces/SFCustomEvent.h"
#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

namespace {

// A sink laid out the way the application's pages are: the map-carrying base is not
// the first base, so calls through the map must adjust the object pointer.
class PageSink : public ISFButtonEvent, public ISFViewEvent {
public:
    // Handler names in call order, so a test can compare the whole sequence with one expectation.
    std::vector<std::string> calls;
    // Parameters seen by the two handlers that take WPARAM and LPARAM, in call order; the others
    // add nothing here.
    std::vector<std::pair<WPARAM, LPARAM>> args;

    void OnFirst() { calls.push_back("first"); }
    void OnSecond() { calls.push_back("second"); }
    void OnRange() { calls.push_back("range"); }
    // Bound with SFSig_vwl, so it receives the notify header pointer as WPARAM and the result
    // pointer as LPARAM.
    void OnNotify(WPARAM w, LPARAM l) { calls.push_back("notify"); args.emplace_back(w, l); }
    void OnNotifyPlain() { calls.push_back("notify-plain"); }
    void OnUi(WPARAM w, LPARAM l) { calls.push_back("ui"); args.emplace_back(w, l); }
    void OnUiPlain() { calls.push_back("ui-plain"); }

    // The table is a function-local static, built once and shared by every PageSink; rows are
    // searched top to bottom, so when rows overlap the earlier one wins.
    const SF_MSGMAP* GetSFMessageMap() const override {
        static constexpr SF_MSGMAP_ENTRY entries[] = {
            SFMsgMapEntry<&PageSink::OnFirst>(SF_WM_COMMAND, 0, 5, 5),
            SFMsgMapEntry<&PageSink::OnSecond>(SF_WM_COMMAND, 0, 5, 5),  // never reached: the first wins
            SFMsgMapEntry<&PageSink::OnRange>(SF_WM_COMMAND, 0, 10, 20),
            SFMsgMapEntry<&PageSink::OnNotify>(SF_WM_NOTIFY, 2, 30, 30, SFSig_vwl),
            SFMsgMapEntry<&PageSink::OnNotifyPlain>(SF_WM_NOTIFY, 3, 30, 30),
            SFMsgMapEntry<&PageSink::OnUi>(SF_WM_UIMESSAGE, 275, 2, 2, SFSig_uimsg),
            SFMsgMapEntry<&PageSink::OnUiPlain>(SF_WM_UIMESSAGE, 275, 7, 7),
            SFMsgMapEnd(),
        };
        // The map wraps the entry array; SFMsgMapEnd is what stops the search, so it must stay the
        // last row.
        static const SF_MSGMAP map{entries};
        return &map;
    }
    // Returns an array held by this object, built on the first call and reused afterwards.
    int* GetThisMessageIDs() override { return CachedThisMessageIDs(); }
};

// A dialog sink whose table holds only the end row, used to check lookups and id arrays on an
// empty map.
class EmptyMapSink : public ISFDialogEvent {
public:
    int OnDlgInit(int) override { return 0; }
    const SF_MSGMAP* GetSFMessageMap() const override {
        static constexpr SF_MSGMAP_ENTRY entries[] = {SFMsgMapEnd()};
        static const SF_MSGMAP map{entries};
        return &map;
    }
    int* GetThisMessageIDs() override { return CachedThisMessageIDs(); }
};

// Traced against the table: 5 hits the first row only, 9 falls between rows, 10, 15 and 20 hit the
// 10..20 row because both ends count, and 21 matches nothing.
TEST(MessageMap, CommandLookupFirstMatchAndInclusiveRanges) {
    PageSink sink;
    for (UINT id : {5u, 9u, 10u, 15u, 20u, 21u}) sink.Dlg_OnCommand(id);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"first", "range", "range", "range"}));

    EmptyMapSink empty;
    empty.Dlg_OnCommand(0);  // a table whose first row ends it matches nothing
    EXPECT_EQ(SFFindMsgMapEntry(empty.GetSFMessageMap(), SF_WM_COMMAND, 0, 0), nullptr);
    // A null map is looked up without failing and simply yields no entry.
    EXPECT_EQ(SFFindMsgMapEntry(nullptr, SF_WM_COMMAND, 0, 0), nullptr);
}

// Notify rows match on code and id: 0x10002 keeps code 2 and reaches OnNotify, while code 3
// reaches OnNotifyPlain.
TEST(MessageMap, NotifyAndUiMessagesCallOnlyTheirSignatures) {
    PageSink sink;
    tagNMHDR header{};
    LONG result = 0;
    sink.OnNotifyClick(0x10002, 30, &header, &result);  // only the low 16 bits of the code count
    sink.OnNotifyClick(3, 30, &header, &result);
    // The id 2 row carries SFSig_uimsg, so its handler gets 11 and -12 unchanged as WPARAM and
    // LPARAM.
    sink.OnUIMessage(275, 2, 11, -12);
    sink.OnUIMessage(275, 7, 0, 0);  // signature 1 is not called for UI messages
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"notify", "notify-plain", "ui"}));
    ASSERT_EQ(sink.args.size(), 2u);
    // The header and result pointers arrive as the two message parameters, in that order.
    EXPECT_EQ(sink.args[0].first, reinterpret_cast<WPARAM>(&header));
    EXPECT_EQ(sink.args[0].second, reinterpret_cast<LPARAM>(&result));
    EXPECT_EQ(sink.args[1], (std::pair<WPARAM, LPARAM>{11, -12}));
}

// The array lists the ids of the UI-message rows, 2 and 7, and ends with -1.
TEST(MessageMap, MessageIdsAreBuiltOnceOwnedByOneSinkAndResetByANewWindow) {
    PageSink sink;
    int* ids = sink.GetThisMessageIDs();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 7);
    EXPECT_EQ(ids[2], -1);
    // The second call returns the same pointer, so the array is cached rather than rebuilt.
    EXPECT_EQ(sink.GetThisMessageIDs(), ids);

    // A copy builds its own array; destroying either leaves the other's intact (ASan).
    {
        // Each copy builds its own array instead of sharing the source's pointer.
        PageSink copy(sink);
        int* copyIds = copy.GetThisMessageIDs();
        ASSERT_NE(copyIds, nullptr);
        EXPECT_NE(copyIds, ids);
        EXPECT_EQ(copyIds[1], 7);
    }
    EXPECT_EQ(ids[1], 7);

    // A window made for the sink drops the array; the next request builds it anew.
    CSFView view(&sink);
    // After the view drops the array this call builds a new one; only its contents are checked.
    int* rebuilt = sink.GetThisMessageIDs();
    ASSERT_NE(rebuilt, nullptr);
    // Constructing the view for a sink creates no UI window.
    EXPECT_EQ(view.GetUIWnd(), nullptr);
    EXPECT_EQ(rebuilt[0], 2);

    EmptyMapSink empty;
    // A map with no UI rows yields null rather than an array holding only -1.
    EXPECT_EQ(empty.GetThisMessageIDs(), nullptr);
    CSFDialog dialog(&empty);
    // A dialog over an empty sink, or with no sink at all, also reports no ids and no window.
    EXPECT_EQ(dialog.GetThisMessageIDs(), nullptr);
    EXPECT_EQ(CSFDialog().GetThisMessageIDs(), nullptr);
    EXPECT_EQ(CSFDialog().GetUIWnd(), nullptr);
}

// A parent window that dispatches the custom events its children send, as the
// framework's windows do.
class DispatchingWidget : public QWidget {
public:
    // The sink that custom events are dispatched to; while null they are swallowed without
    // dispatch.
    CSFEventBase* sink = nullptr;
    // Counts of message 273, code 0 events carrying lParam 1 and lParam 2, recorded after
    // dispatch.
    int accepted = 0;
    int rejected = 0;

protected:
    // Only the custom event type is intercepted and every other event goes to QWidget; a custom
    // event is always reported as handled, with or without a sink.
    bool event(QEvent* e) override {
        if (e->type() != SFCustomEventType()) return QWidget::event(e);
        const auto* custom = static_cast<CSFCustomEvent*>(e);
        if (sink == nullptr) return true;
        SFDispatchCustomEvent(sink, *custom);
        // Counting happens whether or not a row matched, so an event with no handler still counts
        // as accepted.
        if (custom->m_nMessage == 273 && custom->m_nCode == 0) {
            if (custom->m_lParam == 1) ++accepted;
            if (custom->m_lParam == 2) ++rejected;
        }
        return true;
    }
};

TEST(MessageMap, CustomEventsSentToARealWidgetReachTheirHandlers) {
    auto app = MakeOffscreenApp();
    // The custom type is checked to lie in Qt's user range.
    EXPECT_GE(static_cast<int>(SFCustomEventType()), static_cast<int>(QEvent::User));

    PageSink sink;
    DispatchingWidget parent;
    parent.sink = &sink;
    int record = 0;

    // Message 273 with code 0 dispatches as a command with id 15, inside the 10..20 row, so
    // OnRange runs.
    CSFCustomEvent click(273, 0, nullptr, 15);
    QCoreApplication::sendEvent(&parent, &click);
    CSFCustomEvent unknown(273, 0, nullptr, 1);  // no row for id 1, yet the window accepts
    QCoreApplication::sendEvent(&parent, &unknown);
    // Message 78 with code 2 and id 30 reaches OnNotify with the pointer as WPARAM and 30 as
    // LPARAM.
    CSFCustomEvent notify(78, 2, &record, 30);
    QCoreApplication::sendEvent(&parent, &notify);
    CSFCustomEvent ui(275, 275, &record, 7);  // signature 1 rows do run from a window's dispatch
    QCoreApplication::sendEvent(&parent, &ui);
    // The id 2 UI row has its own signature and gets the pointer and 2.
    CSFCustomEvent ui3(275, 275, &record, 2);
    QCoreApplication::sendEvent(&parent, &ui3);

    EXPECT_EQ(sink.calls, (std::vector<std::string>{"range", "notify", "ui-plain", "ui"}));
    ASSERT_EQ(sink.args.size(), 2u);
    EXPECT_EQ(sink.args[0], (std::pair<WPARAM, LPARAM>{reinterpret_cast<WPARAM>(&record), 30}));
    EXPECT_EQ(sink.args[1], (std::pair<WPARAM, LPARAM>{reinterpret_cast<WPARAM>(&record), 2}));
    // Only the id 1 event counts as accepted; the click carried 15 as its lParam.
    EXPECT_EQ(parent.accepted, 1);

    // With no sink the widget still consumes the event, and no handler runs.
    parent.sink = nullptr;
    CSFCustomEvent orphan(273, 0, nullptr, 15);
    QCoreApplication::sendEvent(&parent, &orphan);
    EXPECT_EQ(sink.calls.size(), 4u);
}

}  // namespace
