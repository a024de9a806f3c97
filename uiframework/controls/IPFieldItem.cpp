/*
 * Implements one octet field: a validator limits the text, a textChanged handler moves on after
 * three characters, and keyPressEvent moves the focus on Backspace, ".", Left and Right before the
 * line edit handles the key; either neighbour may stay null at the ends.
 */
#include "controls/IPFieldItem.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
// Selecting everything lets the next digit typed replace the whole octet.
void FocusSelectingAll(IPFieldItem* field) {
    field->setFocus();
    field->selectAll();
}
}  // namespace

IPFieldItem::IPFieldItem(QWidget* parent) : QLineEdit(parent) {
    // Owned by the field through its Qt parent.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(2[0-5]{2}|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])")), this));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QLineEdit::textChanged, this, &IPFieldItem::OnTextChange);
}

void IPFieldItem::SetNeighbours(IPFieldItem* previous, IPFieldItem* next) {
    m_previous = previous;
    m_next = next;
}

void IPFieldItem::OnTextChange(const QString& text) {
    // Three characters is the longest text the validator lets through; textChanged also fires for
    // text set from code.
    if (text.size() == 3 && m_next != nullptr) FocusSelectingAll(m_next);
}

// Callers check m_previous for null first.
void IPFieldItem::BackToPrevious() {
    m_previous->setFocus();
    m_previous->setCursorPosition(static_cast<int>(m_previous->text().size()));
}

// The key always goes on to the line edit afterwards, so the validator still decides what
// is inserted (and a "." never is).
void IPFieldItem::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
            // The Backspace is then handled by this empty field, so no character of the previous
            // field is deleted.
            if (text().isEmpty() && m_previous != nullptr) BackToPrevious();
            break;
        case Qt::Key_Period:
            if (!text().isEmpty() && !hasSelectedText() && m_next != nullptr) FocusSelectingAll(m_next);
            break;
        case Qt::Key_Left:
            if (cursorPosition() == 0 && m_previous != nullptr) BackToPrevious();
            break;
        case Qt::Key_Right:
            if (cursorPosition() == text().size() && m_next != nullptr) {
                m_next->setFocus();
                m_next->setCursorPosition(0);
            }
            break;
        default:
            break;
    }
    QLineEdit::keyPressEvent(event);
}
