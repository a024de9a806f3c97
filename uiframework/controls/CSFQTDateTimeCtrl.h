// The framework's date-time control: a frameless edit that shows a date (kind 0), a time
// with seconds (kind 1) or a time without seconds (kind 2), fixed when it is made. Values
// travel as _SF_SYSTEMTIME records; every change of the value reaches the sink.
#pragma once

#include <QDateTimeEdit>

#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFDateTimeStyle.h"

class CSFQTDateTimeCtrl : public QDateTimeEdit, public CSFDateTimeCtrl {
    Q_OBJECT
public:
    enum Kind { KindDate = 0, KindTimeWithSeconds = 1, KindTimeWithoutSeconds = 2 };

    CSFQTDateTimeCtrl(ISFDateTimeCtrlEvent* sink, int kind);
    ~CSFQTDateTimeCtrl() override;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin(ImageDateTimeStyle* style) override;
    void ShowWindow(int show) override { setVisible(show != 0); }
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override { setGeometry(x, y, w, h); }
    void EnableWindow(int enable) override { setEnabled(enable != 0); }
    void GetWindowRect(tagRECT* out) override;
    int GetTime(_SF_SYSTEMTIME* out) const override;
    int GetDate(_SF_SYSTEMTIME* out) const override;
    int SetTime(_SF_SYSTEMTIME* time) override;
    int SetDate(_SF_SYSTEMTIME* date) override;
    void SetOriginStyle(int origin) override { m_originStyle = origin; }
    void SetDateRange(_SF_SYSTEMTIME* const& minimum, _SF_SYSTEMTIME* const& maximum) override;

public slots:
    void OnDateTimeChanged(const QDateTime& value);

private:
    int32_t m_kind;
    int32_t m_id = -1;
    int32_t m_originStyle = 0;
};
