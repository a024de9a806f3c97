// One octet field of the framework's IP address control: takes only the numbers 0 to 255
// without leading zeros, and hands the focus to its neighbours as the user types: on to
// the next after three digits or ".", back on Backspace in an empty field, and across
// with the arrow keys at either end of its text.
#pragma once

#include <QLineEdit>

class IPFieldItem : public QLineEdit {
    Q_OBJECT
public:
    explicit IPFieldItem(QWidget* parent);

    void SetNeighbours(IPFieldItem* previous, IPFieldItem* next);
    IPFieldItem* Previous() const { return m_previous; }
    IPFieldItem* Next() const { return m_next; }

public slots:
    void OnTextChange(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Focus to the previous field with the cursor after its last character.
    void BackToPrevious();

    IPFieldItem* m_previous = nullptr;
    IPFieldItem* m_next = nullptr;
};
