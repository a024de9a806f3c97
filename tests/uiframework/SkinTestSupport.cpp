/*
 * SetUp makes the offscreen application, registers it with the framework and then creates the skin
 * folder; TearDown undoes these steps in reverse order. The input helpers build Qt events and
 * deliver them with sendEvent, which runs the handlers before returning. A test can therefore
 * check state right after each call.
 */
#include "uiframework/SkinTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "uiframework/QtTestApp.h"
#include "support/SFQTHelpers.h"

void SkinTest::SetUp() {
    m_app = MakeOffscreenApp();
    SFQTSetApplication(m_app.get());
    m_skin = std::make_unique<SkinFolder>();
}

// The skin folder goes first, so its destructor clears the skin path while the application still
// exists.
void SkinTest::TearDown() {
    m_skin.reset();
    SFQTSetApplication(nullptr);
    m_app.reset();
}

std::wstring SkinTest::WritePng(const QString& name, QSize size, QColor fill,
                                const std::function<void(QImage&)>& draw) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    if (draw) draw(image);
    // The lambda holds image by reference, which works because AddPainted copies every pixel
    // before it returns.
    m_skin->AddPainted(name, size.width(), size.height(), [&image](int x, int y) { return image.pixelColor(x, y); });
    return name.toStdWString();
}

void SkinTest::KeepForInspection(const QImage& image, const QString& name) {
    const QString root = qEnvironmentVariable("QB_BINARY_DIR");
    // Without QB_BINARY_DIR nothing is kept; a failed save is ignored.
    if (root.isEmpty()) return;
    const QString folder = root + "/uiframework_grabs";
    QDir().mkpath(folder);
    image.save(folder + "/" + name, "PNG");
}

void SendMouse(QWidget* widget, int type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers) {
    const QPointF global = widget->mapToGlobal(QPointF(local));
    QMouseEvent event(static_cast<QEvent::Type>(type), QPointF(local), global, button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, QPoint local, Qt::MouseButton button) {
    // A press lists its button as held too; a release lists no buttons held; a move carries no
    // button of its own.
    SendMouse(widget, QEvent::MouseButtonPress, local, button, button);
}

void MoveHeld(QWidget* widget, QPoint local, Qt::MouseButtons held) {
    SendMouse(widget, QEvent::MouseMove, local, Qt::NoButton, held);
}

void Release(QWidget* widget, QPoint local, Qt::MouseButton button) {
    SendMouse(widget, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
}

void Click(QWidget* widget, QPoint local) {
    Press(widget, local);
    Release(widget, local);
}

void Enter(QWidget* widget, QPoint local) {
    const QPointF at(local);
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void Key(QWidget* widget, int type, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(static_cast<QEvent::Type>(type), key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A condition that is already true returns at once, without running any events.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // Let timers and posted events run for a moment instead of sleeping.
        QEventLoop loop;
        // The 2 ms single-shot timer ends this nested loop, so each round runs pending events and
        // then checks the condition again.
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
        // Objects deleted later go when the outermost loop gets back control, which a
        // test never returns to: let them go here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
