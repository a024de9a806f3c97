// Preloaded into the installed batch tool (LD_PRELOAD) to use it as a person would, from outside:
// it knows nothing of the tool's code, only Qt's widgets. It finds the page's job buttons by the
// skin images they show (so a tool that did not find its skin fails here), asks for the workbook
// template (captured at the desktop's "open" instead of starting a spreadsheet program), runs
// the IP change on the workbook named in GRAVLIN_DRIVER_WORKBOOK, reads the completion message
// and closes the tool. Each step is written as one line to GRAVLIN_DRIVER_REPORT.
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

#include <functional>

namespace {

void Report(const QString& line) {
    QFile file(qEnvironmentVariable("GRAVLIN_DRIVER_REPORT"));
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream(&file) << line << '\n';
}

[[noreturn]] void Fail(const QString& why) {
    Report("failed " + why);
    _exit(3);
}

// Share of the skin image's opaque pixels, drawn at the button's size, that the button shows
// within a small distance (the transparent rest shows the window behind the button).
double Likeness(QPushButton& button, const QImage& skin) {
    const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage wanted = skin.scaled(shown.size()).convertToFormat(QImage::Format_ARGB32);
    if (shown.isNull() || wanted.isNull()) return 0;
    qint64 opaque = 0, close = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = wanted.pixel(x, y);
            if (qAlpha(b) < 250) continue;
            ++opaque;
            if (qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) < 24) ++close;
        }
    return opaque == 0 ? 0 : double(close) / opaque;
}

// The visible push button that looks most like the skin image; null when none looks like it.
QPushButton* FindBySkin(const QString& image) {
    const QImage skin(qEnvironmentVariable("GRAVLIN_DRIVER_SKIN") + "/" + image);
    if (skin.isNull()) Fail("no skin image " + image + " to compare with");
    QPushButton* best = nullptr;
    double bestLikeness = 0.9;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QPushButton* button : top->findChildren<QPushButton*>()) {
            if (!button->isVisible()) continue;
            const double likeness = Likeness(*button, skin);
            if (likeness > bestLikeness) best = button, bestLikeness = likeness;
        }
    return best;
}

// Runs act once a widget that pick accepts is the active modal widget.
void WhenModal(std::function<bool(QWidget&)> pick, std::function<void(QWidget&)> act) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, pick, act] {
        QWidget* widget = QApplication::activeModalWidget();
        if (widget == nullptr || !widget->isVisible() || !pick(*widget)) return;
        poll->stop();
        poll->deleteLater();
        act(*widget);
    });
    poll->start(10);
}

class Driver : public QObject {
    Q_OBJECT
public slots:
    // The desktop's handler of file URLs while the tool runs.
    void open(const QUrl& url) {
        const QString path = url.toLocalFile();
        Report(QString("template %1 %2").arg(QFile::exists(path) ? "found" : "missing", path));
        m_templateAsked = true;
    }

public:
    ~Driver() override { QDesktopServices::unsetUrlHandler("file"); }

    void Start() {
        QDesktopServices::setUrlHandler("file", this, "open");
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            QPushButton* templateButton = FindBySkin("EXCEL_nor.png");
            QPushButton* ipButton = FindBySkin("BatchIpModify_nor.png");
            if (templateButton == nullptr || ipButton == nullptr) return;
            poll->stop();
            Report("skin found");
            templateButton->click();
            auto* wait = new QTimer(this);
            connect(wait, &QTimer::timeout, this, [this, wait, ipButton] {
                if (!m_templateAsked) return;
                wait->stop();
                RunIpChange(ipButton);
            });
            wait->start(10);
        });
        poll->start(50);
        QTimer::singleShot(90000, this, [] { Fail("timeout"); });
    }

private:
    void RunIpChange(QPushButton* ipButton) {
        QWidget* window = ipButton->window();
        WhenModal([](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
                  [](QWidget& w) {
                      auto& dialog = static_cast<QFileDialog&>(w);
                      dialog.selectFile(qEnvironmentVariable("GRAVLIN_DRIVER_WORKBOOK"));
                      static_cast<QDialog&>(dialog).accept();
                  });
        WhenModal([](QWidget& w) { return qobject_cast<QFileDialog*>(&w) == nullptr; },
                  [window](QWidget& box) {
                      QStringList texts;
                      for (QLabel* label : box.findChildren<QLabel*>())
                          if (!label->text().isEmpty()) texts << label->text();
                      Report("message " + texts.join('|'));
                      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                      QCoreApplication::sendEvent(&box, &escape);
                      QTimer::singleShot(0, window, [window] { window->close(); });
                  });
        ipButton->click();
    }

    bool m_templateAsked = false;
};

void StartDriver() {
    auto* driver = new Driver;
    driver->setParent(qApp);
    QTimer::singleShot(0, driver, [driver] { driver->Start(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)

#include "GravlinDriver.moc"
