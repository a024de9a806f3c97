// The state behind the playback time line: the channels' records indexed by local
// calendar day, play positions, the four visible rows, the day stepping that moves all
// channels together, the zoom and scroll of the axis, cut marks, the shared cursor and the
// rectangles of the drawing areas. The panel owns it; its drawing widget reads and changes
// it directly. GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QRect>

#include "interfaces/SFPlayProgressRecords.h"

struct PlayProgressDate {
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;

    friend auto operator<=>(const PlayProgressDate&, const PlayProgressDate&) = default;
};

// One channel's day index: its current day and the records listed under each day.
struct PlayProgressDays {
    PlayProgressDate current;
    std::map<PlayProgressDate, std::vector<const PlayProgressRecord*>> days;
};

class SFPlayProgressModel {
public:
    using ChannelMap = std::map<int32_t, PlayProgressChannel>;
    static constexpr int32_t kDaySeconds = 86400;
    static constexpr int32_t kMaxZoom = 100;

    explicit SFPlayProgressModel(ChannelMap& channels) : m_channels(channels) {}

    // Local calendar conversions; a time that cannot be converted counts as 1970-01-01 0:00.
    static PlayProgressDate DateOf(int32_t t);
    static int32_t SecondsOfDay(int32_t t);
    // Local midnight of the day, by the zone's own daylight-saving rule for that date.
    static int32_t DayStart(int32_t year, int32_t month, int32_t day);
    static int32_t DayStart(const PlayProgressDate& date) { return DayStart(date.year, date.month, date.day); }
    static PlayProgressDate NextDate(const PlayProgressDate& date);

    const PlayProgressChannel* FindChannel(int32_t id) const;
    int32_t* FindPlayPos(int32_t id);
    const int32_t* FindPlayPos(int32_t id) const;
    PlayProgressDate GetCurrentDay(int32_t id) const;
    PlayProgressDate GetPlayPosDate(int32_t id) const;
    PlayProgressDate GetNthDay(int32_t id, int32_t n) const;
    std::vector<const PlayProgressRecord*> GetDayRecords(int32_t id) const;
    // With t = 0 the whole span of the channel's records, else the first record strictly
    // containing t. Returns end - start (negative when nothing matched), 0 for no channel.
    static int32_t GetRecordSpan(const PlayProgressChannel* channel, int32_t t, int32_t& start, int32_t& end);
    static int64_t GetRecordedTotal(const PlayProgressChannel* channel);
    int32_t IndexOfChannel(int32_t id) const;
    int32_t TimeToX(int32_t t) const;
    bool HasLaterDay(int32_t id) const;
    bool HasEarlierDay(int32_t id) const;

    bool NextDay(int32_t id);
    bool PrevDay(int32_t id);
    // Steps run after the panel stored (or erased) the channel.
    void OnChannelAdded(int32_t id);
    void OnChannelRemoved(int32_t id);
    void UpdateVisibleRows();
    // Every channel one recorded day forward or back; returns whether any channel moved.
    bool StepAllForward() { return StepAll(true); }
    bool StepAllBack() { return StepAll(false); }
    void GoToChannelDay(int32_t id);
    void RecomputeDayIndex();
    void ApplyRecordView(int32_t id, bool on);
    void Resize(int32_t dx);
    void ApplyZoom(int32_t zoom, int32_t anchor);
    void ZoomInStep(int32_t anchor);
    void ZoomOutStep(int32_t anchor);
    void RecordZoomInStep(int32_t anchor);
    void RecordZoomOutStep(int32_t anchor);
    void ScrollOffsetToTime(int32_t t);

    const ChannelMap& Channels() const { return m_channels; }
    const PlayProgressDays* FindDays(int32_t id) const;
    // Id of the stored channel shown in a row 0 to 3, or -1.
    int32_t StoredChannelInRow(int32_t row) const;
    int32_t DayCounter(int32_t id) const;

    // State, read and changed directly by the panel and its drawing widget.
    int32_t firstVisibleRow = -1;
    std::map<int32_t, int32_t> playPositions;
    std::map<int32_t, PlayProgressDays> days;
    std::map<int32_t, int32_t> dayCounters;
    int32_t commonDayIndex = 0;
    int32_t visibleChannels[4] = {0, 0, 0, 0};
    int32_t selectedChannel = -1;
    bool syncCursor = false;
    int32_t recordTypeMask = 0;
    bool cutEnabled = false;
    int32_t cutMarks[2] = {0, 0};
    int32_t sharedCursor = 0;
    bool recordView = false;
    int32_t recordViewChannel = -1;
    int32_t recordZoom = 1;
    int32_t recordMaxZoom = 1;
    int32_t recordOffset = 0;
    int32_t recordTotalWidth = 0;
    int32_t dayZoom = 1;
    int32_t dayOffset = 0;
    int32_t dayTotalWidth = 0;
    int32_t timeAreaWidth = 0;
    bool backStepAllowed = false;
    bool forwardStepAllowed = false;
    QRect rowsArea;
    QRect timeArea;
    QRect backArrowArea;
    QRect forwardArrowArea;

private:
    void IndexChannelDays(int32_t id);
    bool StepAll(bool forward);

    ChannelMap& m_channels;
};
