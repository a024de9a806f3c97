// The file-type association, the desktop's way: the extension's MIME type (one of our own,
// described in a shared-mime-info package, when the desktop does not know the extension), a
// desktop entry that opens such files with this executable, and the type's default in
// mimeapps.list. Files are written whole through a temporary file; nothing else in
// mimeapps.list changes.
#include "controls/SFControlFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include "support/SFQTLog.h"
#include "support/SFQTWideText.h"

namespace {

constexpr char kDefaultsSection[] = "[Default Applications]";

// A relative or unset variable is ignored. Example: with XDG_DATA_HOME unset, the result is the
// home folder plus "/.local/share".
QString XdgFolder(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

// Everything the association consists of, for one extension.
struct Association {
    QString extension;   // without its dot
    QString programId;   // "<executable>.Files"
    QString mimeType;
    bool ownType = false;  // described by our own package
    QString desktopPath, mimeappsPath, packagePath;
    QString exec;        // the desktop entry's command line

    QString DesktopId() const { return programId + QStringLiteral(".desktop"); }
};

// Quoted as a desktop entry's Exec wants an argument, then escaped as its values are.
QString ExecArgument(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

bool Describe(const wchar_t* extension, Association& a) {
    if (extension == nullptr) return false;
    // The pattern is a dot followed by 1 to 32 letters, digits, underscores, plus or minus signs.
    static const QRegularExpression valid(QStringLiteral("^\\.[A-Za-z0-9_+-]{1,32}$"));
    const QString text = SFQTWideToQString(extension);
    const QString program = QCoreApplication::applicationFilePath();
    // A path that a line of these files cannot hold is not written into them.
    if (!valid.match(text).hasMatch() || program.isEmpty() || program.contains(u'\n') || program.contains(u'\r'))
        return false;
    a.extension = text.mid(1).toLower();
    QString name = QFileInfo(program).fileName();
    // Example: "My Tool.exe" becomes "MyTool", so the program id is "MyTool.Files".
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
    name.remove(u' ');
    a.programId = name + QStringLiteral(".Files");

    // Only the extension is matched, through a dummy file name; a default result means the
    // database does not know the extension.
    const QMimeType known = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + a.extension, QMimeDatabase::MatchExtension);
    const QString ownType = QStringLiteral("application/x-") + name.toLower() + u'-' + a.extension;
    // Our own type is used when the extension is unknown or already maps to the type this code
    // builds. Example: MyTool and "abc" give application/x-mytool-abc.
    a.ownType = known.isDefault() || known.name() == ownType;
    a.mimeType = a.ownType ? ownType : known.name();

    const QString data = XdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    a.desktopPath = data + QStringLiteral("/applications/") + a.DesktopId();
    a.packagePath = data + QStringLiteral("/mime/packages/") + name.toLower() + u'-' + a.extension + QStringLiteral(".xml");
    a.mimeappsPath = XdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/mimeapps.list");
    a.exec = ExecArgument(program) + QStringLiteral(" %f");
    return true;
}

QString ReadText(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Writes the text unless the file already holds it; 1 when written.
int WriteIfChanged(const QString& path, const QString& text) {
    // Leaving an unchanged file alone keeps the result at 0, and that result decides whether the
    // desktop caches are refreshed. QSaveFile writes to a temporary file and replaces the target
    // only on commit.
    if (QFileInfo::exists(path) && ReadText(path) == text) return 0;
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcSFUi) << "file type association: cannot write" << path;
        return 0;
    }
    return 1;
}

// The value of `key` in the group, "" when absent.
QString ValueIn(const QString& text, const QString& group, const QString& key) {
    bool inGroup = false;
    for (const QString& line : text.split(u'\n')) {
        // Any line starting with '[' switches the group. The key must start the line and be
        // followed directly by '='; the first match wins.
        if (line.startsWith(u'[')) inGroup = line.trimmed() == group;
        else if (inGroup && line.startsWith(key + u'=')) return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

QStringList MimeTypesOf(const QString& desktopText) {
    // Example: "a/b;c/d;" gives [a/b, c/d].
    return ValueIn(desktopText, QStringLiteral("[Desktop Entry]"), QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
}

QString DesktopEntry(const Association& a, const QString& icon, const QStringList& types) {
    // chopped(6) strips ".Files", leaving the program name. NoDisplay keeps the entry out of
    // menus.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + a.programId.chopped(6) +
                   QStringLiteral("\nExec=") + a.exec + QStringLiteral("\nTerminal=false\nNoDisplay=true\n");
    if (!icon.isEmpty()) text += QStringLiteral("Icon=") + icon + u'\n';
    return text + QStringLiteral("MimeType=") + types.join(u';') + QStringLiteral(";\n");
}

QString Package(const Association& a) {
    // One type with a single glob. Example: the comment reads "MyTool file" and the glob "*.abc".
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2 file</comment>\n"
                          "    <glob pattern=\"*.%3\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(a.mimeType, a.programId.chopped(6), a.extension);
}

// mimeapps.list with the type's default set, every other line as it was.
QString WithDefault(const QString& text, const QString& type, const QString& desktopId) {
    QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    // Dropping the empty last piece stops the join from doubling the final newline.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const QString entry = type + u'=' + desktopId + u';';
    int section = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == QLatin1String(kDefaultsSection)) section = i;
        else if (lines[i].startsWith(u'[')) {
            if (section >= 0) break;
        } else if (section >= 0 && lines[i].startsWith(type + u'=')) {
            lines[i] = entry;
            return lines.join(u'\n') + u'\n';
        }
    }
    if (section < 0) {
        lines << QLatin1String(kDefaultsSection);
        section = static_cast<int>(lines.size()) - 1;
    }
    // A new entry goes just below the section header; a missing section is appended at the end of
    // the file first.
    lines.insert(section + 1, entry);
    return lines.join(u'\n') + u'\n';
}

void TellTheDesktop(const Association& a) {
    const struct {
        const char* program;
        QString folder;
    } caches[] = {{"update-mime-database", QFileInfo(a.packagePath).path() + QStringLiteral("/..")},
                  {"update-desktop-database", QFileInfo(a.desktopPath).path()}};
    for (const auto& c : caches) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(c.program));
        // A tool that is not on the PATH is skipped; execute blocks until the tool exits.
        if (!path.isEmpty()) QProcess::execute(path, {QDir::cleanPath(c.folder)});
    }
}

}  // namespace

int SFRegisterFileType(const wchar_t* extension, const wchar_t* iconPath, int notify) {
    Association a;
    if (!Describe(extension, a)) return 0;
    // Newlines are stripped because each value has to fit on one line.
    QString icon = iconPath ? SFQTWideToQString(iconPath) : QString();
    icon.remove(u'\n');
    icon.remove(u'\r');

    int written = 0;
    if (a.ownType) written |= WriteIfChanged(a.packagePath, Package(a));
    // MIME types already in the entry are kept, so one desktop entry can serve several extensions.
    QStringList types = MimeTypesOf(ReadText(a.desktopPath));
    if (!types.contains(a.mimeType)) types << a.mimeType;
    written |= WriteIfChanged(a.desktopPath, DesktopEntry(a, icon, types));
    const QString mimeapps = ReadText(a.mimeappsPath);
    written |= WriteIfChanged(a.mimeappsPath, WithDefault(mimeapps, a.mimeType, a.DesktopId()));
    // Returns 1 when any of the three files was written and 0 otherwise, including for an invalid
    // extension.
    if (notify != 0 && written) TellTheDesktop(a);
    return written;
}

int SFIsFileTypeRegistered(const wchar_t* extension) {
    Association a;
    if (!Describe(extension, a)) return 0;
    // The check gives 1 only when every part holds: the glob in our package (own type only), an
    // Exec equal to ours, the type listed, and us as the default.
    if (a.ownType && !ReadText(a.packagePath).contains(QStringLiteral("pattern=\"*.") + a.extension + u'"')) return 0;
    const QString desktop = ReadText(a.desktopPath);
    if (ValueIn(desktop, QStringLiteral("[Desktop Entry]"), QStringLiteral("Exec")) != a.exec) return 0;
    if (!MimeTypesOf(desktop).contains(a.mimeType)) return 0;
    // The first program named for the type is its default.
    const QString chosen = ValueIn(ReadText(a.mimeappsPath), QLatin1String(kDefaultsSection), a.mimeType);
    // Example: "MyTool.Files.desktop;other.desktop;" yields "MyTool.Files.desktop".
    return chosen.section(u';', 0, 0) == a.DesktopId() ? 1 : 0;
}
