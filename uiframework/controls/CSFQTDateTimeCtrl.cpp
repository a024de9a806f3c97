#include "controls/CSFQTDateTimeCtrl.h"

#include "support/SFQTSpinBoxSkinSheet.h"

namespace {
QString FormatFor(int kind) {
    switch (kind) {
        case CSFQTDateTimeCtrl::KindDate:
            return QStringLiteral("yyyy-MM-dd");
        case CSFQTDateTimeCtrl::KindTimeWithSeconds:
            return QStringLiteral("hh:mm:ss");
        case CSFQTDateTimeCtrl::KindTimeWithoutSeconds:
            return QStringLiteral("hh:mm");
        default:
            return QString();
    }
}

QDate DateOf(const _SF_SYSTEMTIME& record) { return QDate(record.wYear, record.wMonth, record.wDay); }

}  // namespace

CSFQTDateTimeCtrl::CSFQTDateTimeCtrl(ISFDateTimeCtrlEvent* sink, int kind)
    : QDateTimeEdit(nullptr), CSFDateTimeCtrl(sink), m_kind(kind) {
    setDisplayFormat(FormatFor(kind));
    setWrapping(true);
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &CSFQTDateTimeCtrl::OnDateTimeChanged);
}

// The base class may still change the value while it goes: nothing may call back then.
CSFQTDateTimeCtrl::~CSFQTDateTimeCtrl() {
    disconnect(this, &QDateTimeEdit::dateTimeChanged, this, &CSFQTDateTimeCtrl::OnDateTimeChanged);
}

int CSFQTDateTimeCtrl::Create(DWORD, const tagRECT& rect, void* parent, UINT id) {
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setParent(static_cast<QWidget*>(parent));
    m_id = static_cast<int32_t>(id);
    return 1;
}

int CSFQTDateTimeCtrl::SetSkin(ImageDateTimeStyle* style) {
    if (m_originStyle == 1 || style == nullptr) return 0;
    const std::wstring* s = style->strings;
    setStyleSheet(SFQTSpinBoxSkinSheet("QDateTimeEdit", SFQTSpinBoxImages{s[1], s[6], s[8], s[9], s[2], s[4], s[5]}));
    return 1;
}

void CSFQTDateTimeCtrl::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTDateTimeCtrl::GetWindowRect(tagRECT* out) {
    if (out == nullptr) return;
    *out = tagRECT{0, 0, width() - 1, height() - 1};
}

int CSFQTDateTimeCtrl::GetTime(_SF_SYSTEMTIME* out) const {
    if (out == nullptr) return 0;
    const QTime value = time();
    out->wHour = static_cast<WORD>(value.hour());
    out->wMinute = static_cast<WORD>(value.minute());
    out->wSecond = static_cast<WORD>(value.second());
    return 1;
}

int CSFQTDateTimeCtrl::GetDate(_SF_SYSTEMTIME* out) const {
    if (out == nullptr) return 0;
    const QDate value = date();
    out->wYear = static_cast<WORD>(value.year());
    out->wMonth = static_cast<WORD>(value.month());
    out->wDay = static_cast<WORD>(value.day());
    return 1;
}

int CSFQTDateTimeCtrl::SetTime(_SF_SYSTEMTIME* time) {
    if (time == nullptr) return 1;
    // An invalid time is refused by the edit and leaves the value as it was.
    setTime(QTime(time->wHour, time->wMinute, time->wSecond));
    return 1;
}

int CSFQTDateTimeCtrl::SetDate(_SF_SYSTEMTIME* date) {
    if (date == nullptr) return 1;
    // A date the edit refuses, invalid or outside the allowed range, leaves the value as
    // it was rather than pinning it to a bound. A control that shows no date keeps its
    // range on the one date it holds and moves it with the date.
    const QDate value = DateOf(*date);
    if (!value.isValid()) return 1;
    const bool showsDate = (displayedSections() & QDateTimeEdit::DateSections_Mask) != 0;
    if (showsDate && (value < minimumDate() || value > maximumDate())) return 1;
    setDate(value);
    return 1;
}

void CSFQTDateTimeCtrl::SetDateRange(_SF_SYSTEMTIME* const& minimum, _SF_SYSTEMTIME* const& maximum) {
    if (minimum == nullptr || maximum == nullptr) return;
    setDateRange(DateOf(*minimum), DateOf(*maximum));
}

void CSFQTDateTimeCtrl::OnDateTimeChanged(const QDateTime& value) {
    if (m_pSink == nullptr) return;
    const QDate day = value.date();
    const QTime clock = value.time();
    _SF_SYSTEMTIME record{};
    record.wYear = static_cast<WORD>(day.year());
    record.wMonth = static_cast<WORD>(day.month());
    record.wDay = static_cast<WORD>(day.day());
    record.wHour = static_cast<WORD>(clock.hour());
    record.wMinute = static_cast<WORD>(clock.minute());
    record.wSecond = static_cast<WORD>(clock.second());
    m_pSink->DTN_DateTimeChange(static_cast<UINT>(m_id), record);
}
