/*
 * Keeps the framework's process-wide GUI state in file-level globals and converts UTF-8 text. The
 * functions that need the toolkit check the registered application first, and without one they
 * give empty, zero or last-known results.
 */
#include <cstring>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include "support/SFQTHelpers.h"

namespace {
// The framework's process-wide state, living as long as the program.
QApplication* g_app = nullptr;
QString g_skinRoot;
QString g_appDir;
QString g_styleSheetPath;

QString FromWide(const wchar_t* text) { return text == nullptr ? QString() : QString::fromWCharArray(text); }
}  // namespace

void SFQTSetApplication(QApplication* app) { g_app = app; }

std::wstring SFQTGetAppDir() {
    // While no application is registered, the folder from the last registered call is returned.
    if (g_app != nullptr) g_appDir = QCoreApplication::applicationDirPath();
    return g_appDir.toStdWString();
}

void SFQTSetSkinPath(const wchar_t* path) { g_skinRoot = FromWide(path); }

QString SFQTGetSkinPath() { return g_skinRoot; }

void SFQTGetScreenRect(int& left, int& top, int& right, int& bottom) {
    left = top = right = bottom = 0;
    if (g_app == nullptr) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect r = screen->geometry();
    left = r.left();
    top = r.top();
    // QRect::right() is the last pixel. Example: a screen 1920 pixels wide at x 0 gives 1919.
    right = r.right();
    bottom = r.bottom();
}

void SFQTLoadStyleSheet(const wchar_t* path) {
    // The path is stored before any check, so it is remembered even when nothing can be applied.
    g_styleSheetPath = FromWide(path);
    if (g_app == nullptr) return;
    QFile file(g_styleSheetPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    g_app->setStyleSheet(QString::fromUtf8(file.readAll()));
}

QString SFQTUtf8ToQString(const char* text) { return text == nullptr ? QString() : QString::fromUtf8(text); }

bool SFQTUtf8ToLocal8Bit(const char* text, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return false;
    const QByteArray local = SFQTUtf8ToQString(text).toLocal8Bit();
    const size_t length = static_cast<size_t>(local.size());
    // A fit needs the length plus the terminator within size; the copy includes the QByteArray's
    // terminating zero.
    if (length < size) {
        std::memcpy(buffer, local.constData(), length + 1);
        return true;
    }
    // Cut before the character that does not fit: never leave half of a UTF-8 sequence.
    size_t cut = size - 1;
    while (cut > 0 && (static_cast<unsigned char>(local[static_cast<qsizetype>(cut)]) & 0xC0u) == 0x80u) --cut;
    // Example: size 4 and bytes "ab" followed by a three-byte character: cut starts at 3, a
    // continuation byte, and drops to 2, giving "ab".
    std::memcpy(buffer, local.constData(), cut);
    buffer[cut] = '\0';
    return false;
}

// The same conversion under a second exported name.
bool SFUtf8ToLocal8Bit(const char* text, char* buffer, size_t size) { return SFQTUtf8ToLocal8Bit(text, buffer, size); }
