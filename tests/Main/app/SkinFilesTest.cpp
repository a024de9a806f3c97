// The skin the build paints: every image name the tool's code or its framework asks for is in
// build/bin/Skin and loads, and the style sheet beside the tool parses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <cstdlib>

namespace {

QString FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    EXPECT_NE(value, nullptr) << name;
    return QString::fromLocal8Bit(value ? value : "");
}

// Image names written as literals in the sources under `folder`; an image name is relative to
// the skin root wherever these folders name one.
QSet<QString> ImageNamesIn(const QString& folder) {
    static const QRegularExpression literal(QStringLiteral(R"re(L?"([A-Za-z0-9_\-]+\.(?:png|ico|gif))")re"));
    QSet<QString> names;
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = literal.globalMatch(text); it.hasNext();) names.insert(it.next().captured(1));
    }
    return names;
}

TEST(SkinFiles, EveryImageTheCodeAsksForLoads) {
    const QString source = FromEnvironment("QB_SOURCE_DIR");
    const QString skin = FromEnvironment("QB_BINARY_DIR") + QStringLiteral("/bin/Skin/");
    QSet<QString> names = ImageNamesIn(source + QStringLiteral("/Main"));
    names.unite(ImageNamesIn(source + QStringLiteral("/uiframework/controls")));
    names.unite(ImageNamesIn(source + QStringLiteral("/uiframework/windows")));
    // The scan finds the tool's own windows, not only a few names.
    for (const char* known : {"FrameMain.png", "EXCEL_nor.png", "BatchEncode_dis.png", "btn_nor.png", "main.ico",
                              "hand_pointing.png"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(known))) << known;
    for (const QString& name : names) {
        const QImage image(skin + name);
        EXPECT_FALSE(image.isNull()) << name.toStdString();
    }
}

TEST(SkinFiles, StyleSheetParses) {
    QFile file(FromEnvironment("QB_BINARY_DIR") + QStringLiteral("/bin/Style.css"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        warnings << m;
    });
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    qApp->setStyleSheet(before);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.filter(QStringLiteral("parse"), Qt::CaseInsensitive).isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
