// The file-type association in temporary XDG folders: the desktop entry, the default in
// mimeapps.list and the MIME type of our own, read back as the desktop reads them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "controls/SFControlFactory.h"
#include "uiframework/QtTestApp.h"

namespace {

// Yields an empty string when the file cannot be opened, so the contains() checks fail instead of
// reading garbage.
QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The ASSERT in a void helper only leaves the helper; the caller keeps running after a failed
// open.
void Write(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Points XDG_DATA_HOME and XDG_CONFIG_HOME into a temporary folder before each test, so
// registration writes only there. TearDown puts the old values back.
class FileTypeRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        m_app = MakeOffscreenApp();
        ASSERT_TRUE(m_dir.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (m_dir.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QString Mimeapps() const { return m_dir.path() + "/config/mimeapps.list"; }
    // The entry is named after the application name with its spaces removed, plus
    // ".Files.desktop".
    QString Desktop() const {
        return m_dir.path() + "/data/applications/" + QCoreApplication::applicationName().remove(' ') + ".Files.desktop";
    }

    std::unique_ptr<QApplication> m_app;
    QTemporaryDir m_dir;
    QByteArray m_oldData, m_oldConfig;
};

TEST_F(FileTypeRegistration, RegisterQueryAndLeaveTheRestAlone) {
    QDir().mkpath(m_dir.path() + "/config");
    // Seeds another program's associations, so the test can check that registering keeps them.
    Write(Mimeapps(), "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\ntext/plain=editor.desktop;\n");

    EXPECT_EQ(SFIsFileTypeRegistered(L".gvt"), 0);
    // Returns 1 because the first registration writes the entry, the default and the MIME package.
    EXPECT_EQ(SFRegisterFileType(L".gvt", L"/opt/tool/Skin/main.ico", 0), 1);
    EXPECT_EQ(SFIsFileTypeRegistered(L".gvt"), 1);
    EXPECT_EQ(SFIsFileTypeRegistered(L".abc"), 0);
    // Nothing left to change the second time.
    EXPECT_EQ(SFRegisterFileType(L".gvt", L"/opt/tool/Skin/main.ico", 0), 0);

    const QString desktop = Read(Desktop());
    // The Exec line quotes the executable path and passes the opened file as %f.
    const QString exec = "Exec=\"" + QCoreApplication::applicationFilePath() + "\" %f\n";
    EXPECT_TRUE(desktop.contains(exec)) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains("Icon=/opt/tool/Skin/main.ico\n"));
    const QString id = QFileInfo(Desktop()).fileName();
    // An unknown extension gets its own type, built from the lower-cased application name without
    // spaces and the extension without its dot.
    const QString type = "application/x-" + QCoreApplication::applicationName().remove(' ').toLower() + "-gvt";
    EXPECT_TRUE(desktop.contains("MimeType=" + type + ";\n")) << desktop.toStdString();
    const QString mimeapps = Read(Mimeapps());
    // The seeded sections must still open the file unchanged; the new default is added inside the
    // existing section.
    EXPECT_TRUE(mimeapps.startsWith("[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"))
        << mimeapps.toStdString();
    EXPECT_TRUE(mimeapps.contains("\n" + type + "=" + id + ";\n")) << mimeapps.toStdString();
    EXPECT_TRUE(mimeapps.contains("\ntext/plain=editor.desktop;\n"));
    // mid(14) drops the 14-character "application/x-" prefix, which gives the package file's name.
    EXPECT_TRUE(Read(m_dir.path() + "/data/mime/packages/" + type.mid(14) + ".xml").contains("<glob pattern=\"*.gvt\"/>"));

    // A type the desktop knows keeps its name; the entry then opens both.
    EXPECT_EQ(SFRegisterFileType(L".xlsx", L"", 0), 1);
    // Registering a second extension keeps the first one working.
    EXPECT_EQ(SFIsFileTypeRegistered(L".xlsx"), 1);
    EXPECT_EQ(SFIsFileTypeRegistered(L".gvt"), 1);
    // The entry's MimeType line lists both types, in the order they were registered.
    EXPECT_TRUE(Read(Desktop()).contains("MimeType=" + type + ";application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\n"));

    // The user chose another program: no longer ours, and registering takes it back.
    Write(Mimeapps(), Read(Mimeapps()).replace(type + "=" + id, type + "=other.desktop"));
    // Ownership is judged by the default in mimeapps.list, so pointing it at another entry makes
    // the query return 0.
    EXPECT_EQ(SFIsFileTypeRegistered(L".gvt"), 0);
    EXPECT_EQ(SFRegisterFileType(L".gvt", L"", 0), 1);
    EXPECT_EQ(SFIsFileTypeRegistered(L".gvt"), 1);
}

TEST_F(FileTypeRegistration, ExtensionsThatWouldNameOtherFilesAreRefused) {
    // Each text lacks the leading dot, has nothing after it, holds a path separator, or holds a
    // newline or a blank.
    for (const wchar_t* bad : {L"gvt", L".", L"./../x", L".a/b", L".a\nb", L".a b"}) {
        EXPECT_EQ(SFRegisterFileType(bad, L"", 0), 0);
        EXPECT_EQ(SFIsFileTypeRegistered(bad), 0);
    }
    // A refusal creates neither folder, so nothing is written before the check.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/data"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/config"));
}

}  // namespace
