/*
 * Keeps the time-line state for recorded channels: per channel an index of records by local day, a
 * current day, a play position and a net day-step counter, plus shared pixel geometry for the day
 * view (time of day across dayTotalWidth) and the record view (one channel's whole extent across
 * recordTotalWidth). OnChannelAdded must run after a channel is stored in m_channels, while
 * OnChannelRemoved erases it itself; both rebuild step flags and the four visible rows. Day
 * stepping moves every channel at once through StepAll, and zoom, resize and scroll rescale
 * offsets with Rescale.
 */
#include "media/SFPlayProgressModel.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace {
// Converts into the caller's tm; false on failure, which callers turn into a default date or 0
// seconds.
bool LocalTime(int32_t t, std::tm& out) {
    const std::time_t value = t;
    return localtime_r(&value, &out) != nullptr;
}

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    // Month is clamped before indexing, so an out-of-range month reads January's or December's
    // length instead of past the table.
    return kDays[std::clamp(month, 1, 12) - 1];
}

// (a + offset) * newTotal / oldTotal - a: keeps the time under pixel a in place.
int32_t Rescale(int32_t anchor, int32_t offset, int64_t newTotal, int64_t oldTotal) {
    // Zero old total gives 0. Example: anchor 100, offset 0, old total 1000, new total 2000 gives
    // 200 - 100 = 100, so the time at pixel 100 stays there.
    if (oldTotal == 0) return 0;
    return static_cast<int32_t>((static_cast<int64_t>(anchor) + offset) * newTotal / oldTotal - anchor);
}

// Clamps into [0, high]; a negative high yields 0.
int32_t Limit(int64_t value, int64_t high) {
    return static_cast<int32_t>(std::max<int64_t>(0, std::min(value, high)));
}
}  // namespace

PlayProgressDate SFPlayProgressModel::DateOf(int32_t t) {
    std::tm local{};
    if (!LocalTime(t, local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int32_t SFPlayProgressModel::SecondsOfDay(int32_t t) {
    std::tm local{};
    if (!LocalTime(t, local)) return 0;
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int32_t SFPlayProgressModel::DayStart(int32_t year, int32_t month, int32_t day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // Let the zone decide whether daylight saving is in force at that midnight.
    local.tm_isdst = -1;
    // mktime normalises out-of-range fields, so day 32 of January means 1 February, and returns -1
    // when the time cannot be represented.
    return static_cast<int32_t>(std::mktime(&local));
}

PlayProgressDate SFPlayProgressModel::NextDate(const PlayProgressDate& date) {
    PlayProgressDate next = date;
    // Example: 2024-02-28 becomes 2024-02-29, and 2023-12-31 becomes 2024-01-01.
    if (++next.day > DaysInMonth(next.year, next.month)) {
        next.day = 1;
        if (++next.month > 12) {
            next.month = 1;
            ++next.year;
        }
    }
    return next;
}

const PlayProgressChannel* SFPlayProgressModel::FindChannel(int32_t id) const {
    const auto found = m_channels.find(id);
    return found == m_channels.end() ? nullptr : &found->second;
}

int32_t* SFPlayProgressModel::FindPlayPos(int32_t id) {
    const auto found = playPositions.find(id);
    return found == playPositions.end() ? nullptr : &found->second;
}

const int32_t* SFPlayProgressModel::FindPlayPos(int32_t id) const {
    const auto found = playPositions.find(id);
    return found == playPositions.end() ? nullptr : &found->second;
}

const PlayProgressDays* SFPlayProgressModel::FindDays(int32_t id) const {
    const auto found = days.find(id);
    return found == days.end() ? nullptr : &found->second;
}

PlayProgressDate SFPlayProgressModel::GetCurrentDay(int32_t id) const {
    const PlayProgressDays* index = FindDays(id);
    return index == nullptr ? PlayProgressDate{} : index->current;
}

PlayProgressDate SFPlayProgressModel::GetPlayPosDate(int32_t id) const {
    const int32_t* position = FindPlayPos(id);
    return position == nullptr ? PlayProgressDate{} : DateOf(*position);
}

PlayProgressDate SFPlayProgressModel::GetNthDay(int32_t id, int32_t n) const {
    const PlayProgressDays* index = FindDays(id);
    if (index == nullptr || index->days.empty()) return {};
    // n is clamped: 0 or less gives the first day, size or more the last; with three days, n = 5
    // returns the third.
    if (n <= 0) return index->days.begin()->first;
    if (n >= static_cast<int32_t>(index->days.size())) return index->days.rbegin()->first;
    return std::next(index->days.begin(), n)->first;
}

std::vector<const PlayProgressRecord*> SFPlayProgressModel::GetDayRecords(int32_t id) const {
    const PlayProgressDays* index = FindDays(id);
    if (index == nullptr) return {};
    const auto found = index->days.find(index->current);
    return found == index->days.end() ? std::vector<const PlayProgressRecord*>{} : found->second;
}

int32_t SFPlayProgressModel::GetRecordSpan(const PlayProgressChannel* channel, int32_t t, int32_t& start,
                                           int32_t& end) {
    if (channel == nullptr) return 0;
    start = INT32_MAX;
    end = 0;
    for (const PlayProgressRecord& record : channel->records) {
        // t == 0 asks for the whole extent, earliest start to latest end; otherwise the first
        // record holding t strictly inside it.
        if (t == 0) {
            start = std::min(start, record.start);
            end = std::max(end, record.end);
        } else if (record.start < t && t < record.end) {
            start = record.start;
            end = record.end;
            break;
        }
    }
    // Records 100-200 and 300-500 give 400 for t 0 and 100 for t 150; t 200 matches nothing,
    // leaving INT32_MAX and 0, so the result is negative, which callers test with span <= 0.
    return static_cast<int32_t>(static_cast<int64_t>(end) - start);
}

int64_t SFPlayProgressModel::GetRecordedTotal(const PlayProgressChannel* channel) {
    if (channel == nullptr) return 0;
    int64_t total = 0;
    for (const PlayProgressRecord& record : channel->records) total += static_cast<int64_t>(record.end) - record.start;
    return total;
}

int32_t SFPlayProgressModel::IndexOfChannel(int32_t id) const {
    int32_t position = 0;
    for (const auto& entry : m_channels) {
        if (entry.first == id) return position;
        ++position;
    }
    return position;
}

int32_t SFPlayProgressModel::TimeToX(int32_t t) const {
    if (!recordView)
        return static_cast<int32_t>(static_cast<int64_t>(dayTotalWidth) * SecondsOfDay(t) / kDaySeconds);
    int32_t first = 0;
    int32_t last = 0;
    const int32_t span = GetRecordSpan(FindChannel(recordViewChannel), 0, first, last);
    if (FindChannel(recordViewChannel) == nullptr || span <= 0) return -1;
    // Record view: first 1000, span 400, width 800 and t 1200 give 400; -1 means no channel or no
    // records.
    return static_cast<int32_t>((static_cast<int64_t>(t) - first) * recordTotalWidth / span);
}

bool SFPlayProgressModel::HasLaterDay(int32_t id) const {
    const PlayProgressDays* index = FindDays(id);
    return index != nullptr && index->days.size() >= 2 && index->days.upper_bound(index->current) != index->days.end();
}

bool SFPlayProgressModel::HasEarlierDay(int32_t id) const {
    const PlayProgressDays* index = FindDays(id);
    // lower_bound finds the first day not before current, so anything before it is earlier, even
    // when current itself is not indexed.
    return index != nullptr && index->days.size() >= 2 && index->days.lower_bound(index->current) != index->days.begin();
}

bool SFPlayProgressModel::NextDay(int32_t id) {
    if (!HasLaterDay(id)) return false;
    PlayProgressDays& index = days[id];
    index.current = index.days.upper_bound(index.current)->first;
    return true;
}

bool SFPlayProgressModel::PrevDay(int32_t id) {
    if (!HasEarlierDay(id)) return false;
    PlayProgressDays& index = days[id];
    index.current = std::prev(index.days.lower_bound(index.current))->first;
    return true;
}

int32_t SFPlayProgressModel::StoredChannelInRow(int32_t row) const {
    if (row < 0 || row > 3) return -1;
    const int32_t id = visibleChannels[row];
    return id >= 0 && FindChannel(id) != nullptr ? id : -1;
}

int32_t SFPlayProgressModel::DayCounter(int32_t id) const {
    const auto found = dayCounters.find(id);
    return found == dayCounters.end() ? 0 : found->second;
}

// A record is listed once under every local day it covers, from its start day to its
// end day, so that a span over midnight shows on each of its days.
void SFPlayProgressModel::IndexChannelDays(int32_t id) {
    PlayProgressDays& index = days[id];
    index.days.clear();
    // The index holds pointers into the stored records, so it must be rebuilt when they change;
    // at() throws unless the channel is stored.
    for (const PlayProgressRecord& record : m_channels.at(id).records) {
        const PlayProgressDate first = DateOf(record.start);
        const PlayProgressDate last = DateOf(record.end);
        index.days[first].push_back(&record);
        for (PlayProgressDate day = NextDate(first); day <= last; day = NextDate(day)) index.days[day].push_back(&record);
        // An end day before the start day still lists the record under that end day.
        if (last < first) index.days[last].push_back(&record);
    }
}

void SFPlayProgressModel::OnChannelAdded(int32_t id) {
    // Indexing comes first because the span, day and step tests below read it.
    IndexChannelDays(id);
    int32_t first = 0;
    int32_t last = 0;
    const int32_t span = GetRecordSpan(FindChannel(id), 0, first, last);
    days[id].current = DateOf(first);
    // Step flags are only raised here; OnChannelRemoved lowers them by recomputing.
    if (!backStepAllowed) backStepAllowed = HasEarlierDay(id);
    if (!forwardStepAllowed) forwardStepAllowed = HasLaterDay(id);
    // Only a channel with a positive extent gets a play position, and GoToChannelDay does nothing
    // without one.
    if (span > 0) playPositions[id] = first;
    dayCounters[id] = 0;
    // The first channel added while none is selected becomes the selection and brings its day into
    // view.
    if (selectedChannel == -1) {
        selectedChannel = id;
        GoToChannelDay(id);
    }
    UpdateVisibleRows();
}

void SFPlayProgressModel::OnChannelRemoved(int32_t id) {
    m_channels.erase(id);
    days.erase(id);
    dayCounters.erase(id);
    playPositions.erase(id);
    if (m_channels.empty()) sharedCursor = 0;
    // Erasing first keeps the removed channel out of the flags, rebuilt as the OR over remaining
    // channels; a removed selection is cleared, not passed on.
    backStepAllowed = false;
    forwardStepAllowed = false;
    for (const auto& entry : m_channels) {
        backStepAllowed = backStepAllowed || HasEarlierDay(entry.first);
        forwardStepAllowed = forwardStepAllowed || HasLaterDay(entry.first);
    }
    if (selectedChannel == id) selectedChannel = -1;
    RecomputeDayIndex();
    UpdateVisibleRows();
}

void SFPlayProgressModel::UpdateVisibleRows() {
    std::fill(std::begin(visibleChannels), std::end(visibleChannels), -1);
    const int32_t count = static_cast<int32_t>(m_channels.size());
    if (count == 0) {
        firstVisibleRow = -1;
        return;
    }
    if (count < 4 || firstVisibleRow < 0)
        firstVisibleRow = 0;
    else
        firstVisibleRow = std::min(firstVisibleRow, count - 4);
    auto entry = std::next(m_channels.begin(), firstVisibleRow);
    for (int row = 0; row < 4 && entry != m_channels.end(); ++row, ++entry) visibleChannels[row] = entry->first;
}

bool SFPlayProgressModel::StepAll(bool forward) {
    bool moved = false;
    bool further = false;
    for (const auto& entry : m_channels) {
        const int32_t id = entry.first;
        if (forward ? NextDay(id) : PrevDay(id)) {
            dayCounters[id] += forward ? 1 : -1;
            moved = true;
        }
        // Tested after the channel's own step; after the loop this sets the direction's flag, and
        // the opposite flag is set true even if nothing moved.
        further = further || (forward ? HasLaterDay(id) : HasEarlierDay(id));
    }
    (forward ? forwardStepAllowed : backStepAllowed) = further;
    (forward ? backStepAllowed : forwardStepAllowed) = true;
    return moved;
}

void SFPlayProgressModel::GoToChannelDay(int32_t id) {
    if (recordView) return;
    const int32_t* position = FindPlayPos(id);
    if (position == nullptr) return;
    const PlayProgressDate date = GetPlayPosDate(id);
    if (const PlayProgressDays* index = FindDays(id)) {
        // k is the play date's position among the indexed days, or the day count when the date is
        // not indexed.
        int32_t k = 0;
        for (const auto& entry : index->days) {
            if (entry.first == date) break;
            ++k;
        }
        // All channels step |s| days together, forward when k lies after commonDayIndex:
        // commonDayIndex 1 and k 3 give s = -2, two forward steps.
        const int32_t s = commonDayIndex - k;
        for (int32_t i = 0; i < std::abs(s); ++i) StepAll(s < 0);
        commonDayIndex = k;
    }
    // Centres the play position, clamped to [0, dayTotalWidth - timeAreaWidth]: total 2000, area
    // 500 and a mid-day position give 1000 - 250 = 750.
    const int64_t fromMidnight = static_cast<int64_t>(*position) - DayStart(GetCurrentDay(id));
    const int64_t centred = static_cast<int64_t>(dayTotalWidth) * fromMidnight / kDaySeconds - timeAreaWidth / 2;
    dayOffset = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(centred, dayTotalWidth - timeAreaWidth)));
}

void SFPlayProgressModel::RecomputeDayIndex() {
    // With commonDayIndex 3 and counters -1 and 2, m becomes -1; when commonDayIndex is 0 or less,
    // m stays 0.
    int32_t m = 0;
    for (const auto& entry : dayCounters)
        if (entry.second < m && m < commonDayIndex) m = entry.second;
    commonDayIndex = m;
}

void SFPlayProgressModel::ApplyRecordView(int32_t id, bool on) {
    recordView = on;
    recordViewChannel = id;
    // Zoom and offset reset only for a stored channel; Resize(0) then recomputes both total
    // widths.
    if (FindChannel(id) != nullptr) {
        recordZoom = 1;
        recordMaxZoom = 1;
        recordOffset = 0;
    }
    Resize(0);
}

void SFPlayProgressModel::Resize(int32_t dx) {
    timeArea.setRight(timeArea.right() + dx);
    forwardArrowArea.translate(dx, 0);
    timeAreaWidth = timeArea.right() - timeArea.left() + 1;
    // The day offset keeps its share of the total: zoom 2, area 500 widened to 600, offset 300
    // becomes 2*300*600/1000 = 360 of 1200. Skipped while no total exists, avoiding division by
    // zero.
    if (dayTotalWidth > 0)
        dayOffset = static_cast<int32_t>(static_cast<int64_t>(dayZoom) * dayOffset * timeAreaWidth / dayTotalWidth);
    dayTotalWidth = dayZoom * timeAreaWidth;
    recordTotalWidth = recordZoom * timeAreaWidth;
}

void SFPlayProgressModel::ApplyZoom(int32_t zoom, int32_t anchor) {
    const int64_t width = timeAreaWidth;
    if (!recordView) {
        dayZoom = std::clamp(zoom, 1, kMaxZoom);
        // (dayZoom - 1) * width is total minus area, the largest offset keeping the area full.
        // Width 500, zoom 1 to 2, anchor 250, offset 0 give 250*1000/500 - 250 = 250.
        dayOffset = Limit(Rescale(anchor, dayOffset, dayZoom * width, dayTotalWidth), (dayZoom - 1) * width);
        dayTotalWidth = static_cast<int32_t>(dayZoom * width);
        return;
    }
    // In record view the zoom argument is not used: recordZoom becomes the smaller of
    // recordMaxZoom and 1.
    recordZoom = recordMaxZoom < 1 ? recordMaxZoom : 1;
    recordOffset = Limit(Rescale(anchor, recordOffset, recordZoom * width, recordTotalWidth), (recordZoom - 1) * width);
    recordTotalWidth = static_cast<int32_t>(recordZoom * width);
}

void SFPlayProgressModel::ZoomInStep(int32_t anchor) {
    int32_t zoom = dayZoom + 1;
    // Where twice the zoom exceeds kMaxZoom, the step becomes 2.
    if (2 * zoom > kMaxZoom) ++zoom;
    dayZoom = std::min(zoom, kMaxZoom);
    dayOffset = Rescale(anchor, dayOffset, static_cast<int64_t>(dayZoom) * timeAreaWidth, dayTotalWidth);
    dayTotalWidth = dayZoom * timeAreaWidth;
}

void SFPlayProgressModel::ZoomOutStep(int32_t anchor) {
    int32_t zoom = dayZoom - 1;
    // Mirrors the double step of ZoomInStep; here the offset is clamped, since a smaller total
    // leaves less room.
    if (2 * zoom > kMaxZoom) --zoom;
    dayZoom = std::max(zoom, 1);
    dayOffset = Limit(Rescale(anchor, dayOffset, static_cast<int64_t>(dayZoom) * timeAreaWidth, dayTotalWidth),
                      static_cast<int64_t>(dayZoom - 1) * timeAreaWidth);
    dayTotalWidth = dayZoom * timeAreaWidth;
}

void SFPlayProgressModel::RecordZoomInStep(int32_t anchor) {
    recordZoom = 1;
    recordOffset = Rescale(anchor, recordOffset, timeAreaWidth, recordTotalWidth);
    recordTotalWidth = timeAreaWidth;
}

void SFPlayProgressModel::RecordZoomOutStep(int32_t) {
    recordZoom = 1;
    recordOffset = 0;
    recordTotalWidth = timeAreaWidth;
}

void SFPlayProgressModel::ScrollOffsetToTime(int32_t t) {
    const int32_t s = SecondsOfDay(t);
    if (!recordView) {
        // Puts the time of day at the area's left edge, clamped so the area stays full.
        dayOffset = Limit(static_cast<int64_t>(s) * dayTotalWidth / kDaySeconds, dayTotalWidth - timeAreaWidth);
        return;
    }
    int32_t first = 0;
    int32_t last = 0;
    const int32_t span = GetRecordSpan(FindChannel(recordViewChannel), 0, first, last);
    if (FindChannel(recordViewChannel) == nullptr || span <= 0) return;
    // Computed in double before truncation; subtracting half the area width puts the computed
    // pixel mid-area.
    recordOffset = Limit(static_cast<int64_t>(static_cast<double>(recordTotalWidth) * s / span - timeAreaWidth / 2),
                         recordTotalWidth - timeAreaWidth);
}
