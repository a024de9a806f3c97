// What the skinned-window and control tests share: an offscreen application with a
// temporary skin folder (SkinFolder) for the PNGs the tests draw, and synthesised input.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <gtest/gtest.h>

#include "uiframework/SkinFolder.h"

class QWidget;

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a PNG of the given size into the skin folder, filled with one colour or
    // drawn by the callback; returns the name to put into a skin record.
    std::wstring WritePng(const QString& name, QSize size, QColor fill,
                          const std::function<void(QImage&)>& draw = nullptr);

    // Leaves a grabbed picture in the build folder for a person to look at.
    static void KeepForInspection(const QImage& image, const QString& name);

    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<SkinFolder> m_skin;
};

// Mouse events sent straight to a widget, positions in its own coordinates.
void SendMouse(QWidget* widget, int type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Press(QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton);
void MoveHeld(QWidget* widget, QPoint local, Qt::MouseButtons held = Qt::LeftButton);
void Release(QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton);
void Click(QWidget* widget, QPoint local);
void Enter(QWidget* widget, QPoint local);
void Leave(QWidget* widget);
void Key(QWidget* widget, int type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Runs the event loop until the condition holds or the time (ms) runs out.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
