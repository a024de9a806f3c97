/*
 * Presents an IP address as four child line edits separated by three dot labels, inside a
 * read-only outer edit that acts as the frame. Create must come first because it builds and links
 * the fields. Until then the address calls do nothing, and GetAddress reports all four fields
 * blank. MoveWindow lays out the children and resets their style sheets. EnableWindow switches the
 * field and frame sheets between the normal and grey looks.
 */
#include "controls/CSFQTIPAddressCtrl.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
constexpr int kDotWidth = 4;
constexpr int kMargin = 2;

constexpr char kFieldSheet[] = "QLineEdit{border-width:0;padding-left:0;padding-right:0;border-style:outset}";
constexpr char kDisabledFieldSheet[] =
    "QLineEdit{background-color:rgb(230, 230, 230);color:gray;border-width:0;padding-left:0;"
    "padding-right:0;border-style:outset}";
// Relative to the working directory, which is the application's folder once it runs.
constexpr char kFrameSheet[] =
    "QLineEdit#ParentEdit{background:white;color:black;image: url(./Skin/bg_ipedit_nor.png);}";
constexpr char kDisabledFrameSheet[] =
    "QLineEdit#ParentEdit{background-color:rgb(230, 230, 230);color:gray;image: url(./Skin/bg_ipedit_dis.png);}";
}  // namespace

CSFQTIPAddressCtrl::CSFQTIPAddressCtrl(ISFIPAddressCtrlEvent* sink) : QLineEdit(nullptr), CSFIPAddressCtrl(sink) {
    setAutoFillBackground(true);
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

int CSFQTIPAddressCtrl::Create(DWORD style, const tagRECT& rect, void* parent, UINT id) {
    setParent(static_cast<QWidget*>(parent));
    setReadOnly(true);
    // The frame sheets select QLineEdit#ParentEdit, so this name makes them apply only to the
    // outer edit and not to the fields inside it.
    setObjectName(QStringLiteral("ParentEdit"));
    m_id = static_cast<int32_t>(id);
    setVisible((style & kWsVisible) != 0);
    // A second Create keeps the fields it already has.
    if (!HasFields()) {
        for (auto& field : m_fields) field = new IPFieldItem(this);
        for (size_t k = 0; k < m_fields.size(); ++k) {
            // Each field learns its left and right neighbour; the first field has no left
            // neighbour and the last has no right one.
            m_fields[k]->SetNeighbours(k > 0 ? m_fields[k - 1] : nullptr,
                                       k + 1 < m_fields.size() ? m_fields[k + 1] : nullptr);
        }
        for (auto& dot : m_dots) dot = new QLabel(QStringLiteral("."), this);
    }
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return 1;
}

void CSFQTIPAddressCtrl::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void CSFQTIPAddressCtrl::MoveWindow(int x, int y, int w, int h) {
    setGeometry(x, y, w, h);
    if (!HasFields()) return;
    for (IPFieldItem* field : m_fields) {
        field->setStyleSheet(QLatin1String(kFieldSheet));
        field->setAlignment(Qt::AlignCenter);
    }
    for (QLabel* dot : m_dots) {
        dot->setFrameShape(QFrame::NoFrame);
        dot->setAlignment(Qt::AlignCenter);
    }
    // For w = 120 the field width is (120 - 2 - 12) / 4 = 26. Fields then start at x = 2, 32, 62
    // and 92, and dots at 28, 58 and 88, so each dot fills the 4 pixels between two fields. The
    // heights leave one pixel free above and below.
    const int fieldWidth = (w - kMargin - 3 * kDotWidth) / 4;
    for (int k = 0; k < 4; ++k) {
        Field(k)->setGeometry(kMargin + k * (fieldWidth + kDotWidth), 1, fieldWidth, h - 2);
    }
    for (int k = 0; k < 3; ++k) {
        Dot(k)->setGeometry(fieldWidth + kMargin + k * (fieldWidth + kDotWidth), 1, kDotWidth, h - 2);
    }
    // Every layout pass hands the focus to the first field.
    Field(0)->setFocus();
}

void CSFQTIPAddressCtrl::SetAddress(DWORD address) {
    // The most significant byte goes first: 0x0A000001 fills the fields with 10, 0, 0 and 1.
    SetAddress(static_cast<BYTE>(address >> 24), static_cast<BYTE>(address >> 16), static_cast<BYTE>(address >> 8),
               static_cast<BYTE>(address));
}

void CSFQTIPAddressCtrl::SetAddress(BYTE b1, BYTE b2, BYTE b3, BYTE b4) {
    if (!HasFields()) return;
    const BYTE bytes[4] = {b1, b2, b3, b4};
    for (int k = 0; k < 4; ++k) Field(k)->setText(QString::number(bytes[k]));
}

int CSFQTIPAddressCtrl::GetAddress(DWORD& address) {
    // Blank fields leave their byte untouched, so starting at zero makes them read as 0 in the
    // packed value.
    BYTE bytes[4] = {0, 0, 0, 0};
    const int blank = GetAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
    address = (DWORD{bytes[0]} << 24) | (DWORD{bytes[1]} << 16) | (DWORD{bytes[2]} << 8) | DWORD{bytes[3]};
    return blank;
}

int CSFQTIPAddressCtrl::GetAddress(BYTE& b1, BYTE& b2, BYTE& b3, BYTE& b4) {
    // Before Create, all four fields count as blank.
    if (!HasFields()) return 4;
    BYTE* out[4] = {&b1, &b2, &b3, &b4};
    int blank = 0;
    for (int k = 0; k < 4; ++k) {
        const QString text = Field(k)->text();
        // An empty field counts as blank and leaves the caller's byte as it was. Other text is
        // read with toUInt, which gives 0 for non-numeric text, and the BYTE cast keeps only the
        // low eight bits, so "300" becomes 44.
        if (text.isEmpty()) {
            ++blank;
        } else {
            *out[k] = static_cast<BYTE>(text.toUInt());
        }
    }
    return blank;
}

void CSFQTIPAddressCtrl::ClearAddress() {
    if (!HasFields()) return;
    for (IPFieldItem* field : m_fields) field->clear();
}

void CSFQTIPAddressCtrl::EnableWindow(int enable) {
    if (HasFields()) {
        for (IPFieldItem* field : m_fields) {
            field->setStyleSheet(QLatin1String(kFieldSheet));
            // The normal sheet is set first and replaced when disabling, so each field ends with
            // exactly one of the two sheets.
            if (enable == 0) field->setStyleSheet(QLatin1String(kDisabledFieldSheet));
        }
    }
    setEnabled(enable != 0);
    setStyleSheet(QLatin1String(enable != 0 ? kFrameSheet : kDisabledFrameSheet));
}
