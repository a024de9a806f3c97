// Draws every image of the batch tool's skin into the given folder: the job buttons of the batch
// page, the tool bars' images, the window frames, the dialogs' buttons and boxes, the list's
// parts and the window icon. Nothing is copied from elsewhere; each image is painted here.
// Usage: make_skin <Skin folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

#include "JobIcons.h"
#include "SkinShapes.h"

namespace {

using skin::State;

// Same order as every suffix list passed to FourStates, so kStates[i] pairs with suffixes[i].
constexpr State kStates[] = {State::Normal, State::Hover, State::Pressed, State::Disabled};

struct Output {
    QString name;
    QImage image;
};

// One image per state, named with the four suffixes in the order normal, hover, pressed, disabled.
template <typename Draw>
void FourStates(std::vector<Output>& out, const QString& stem, const QStringList& suffixes, Draw draw) {
    // suffixes needs four entries. With stem btn and its suffixes this yields btn_nor.png,
    // btn_over.png, btn_down.png and btn_dis.png.
    for (int i = 0; i < 4; ++i) out.push_back({stem + suffixes[i] + QStringLiteral(".png"), draw(kStates[i])});
}

// The order here is the order main writes the files in; main stops at the first write that fails.
std::vector<Output> Images() {
    using skin::Job;
    std::vector<Output> out;
    const QStringList shortNames = {"_nor", "_hov", "_pre", "_dis"};
    const QStringList longNames = {"_nor", "_hover", "_pres", "_dis"};
    // Each job picks its suffix set and width; every job button is 90 pixels high. EXCEL's card is
    // 310 wide, the others 240.
    const struct {
        const char* stem;
        Job job;
        bool longSuffixes;
        int width;
    } jobs[] = {
        {"EXCEL", Job::Template, true, 310},         {"BatchIpModify", Job::ModifyIp, true, 240},
        {"CreatPwd", Job::CreatePassword, true, 240}, {"ModifyPwd", Job::ModifyPassword, true, 240},
        {"BatchUpdate", Job::Upgrade, false, 240},     {"AddWhiteList", Job::WhiteList, false, 240},
        {"AddBlackList", Job::BlackList, false, 240},  {"BatchEncode", Job::Encode, false, 240},
    };
    // Eight jobs in four states give 32 images.
    for (const auto& j : jobs)
        FourStates(out, j.stem, j.longSuffixes ? longNames : shortNames,
                   [&](State s) { return skin::JobButton(j.job, j.width, 90, s); });

    const QStringList dashed = {"-normal", "-hover", "-pressed", "-disabled"};
    // about, min and close in four dashed-suffix states each; CaptionButton draws the about glyph
    // for any kind but close and min.
    for (const char* kind : {"about", "min", "close"})
        FourStates(out, kind, dashed, [&](State s) { return skin::CaptionButton(kind, s); });

    // The plain 72 x 25 button in four states, then three filled 80 x 28 ones in the normal,
    // pressed and disabled states only.
    FourStates(out, "btn", {"_nor", "_over", "_down", "_dis"}, [](State s) { return skin::PushButton(72, 25, s, false); });
    out.push_back({"button_h.png", skin::PushButton(80, 28, State::Normal, true)});
    out.push_back({"button_p.png", skin::PushButton(80, 28, State::Pressed, true)});
    out.push_back({"button_d.png", skin::PushButton(80, 28, State::Disabled, true)});
    FourStates(out, "upgrade", {"_n", "_h", "_p", "_d"}, [](State s) { return skin::PushButton(76, 23, s, true); });

    out.push_back({"Select_Check.png", skin::CheckMark(true, true)});
    out.push_back({"Select_unCheck.png", skin::CheckMark(false, true)});
    out.push_back({"Select_Unable.png", skin::CheckMark(false, false)});

    out.push_back({"home_n.png", skin::HomeEntry(State::Normal, false)});
    out.push_back({"home_h.png", skin::HomeEntry(State::Hover, false)});
    out.push_back({"home_check.png", skin::HomeEntry(State::Normal, true)});
    // Centres the 44-pixel logo on the 68-pixel bar: (68 - 44) / 2 = 12. The temporary painter
    // ends with its statement, before bar is returned.
    out.push_back({"logo.png", [] {
                       QImage bar = skin::Solid(68, 68, skin::kNavy);
                       QImage mark = skin::Logo(44);
                       QPainter(&bar).drawImage(QPoint(12, 12), mark);
                       return bar;
                   }()});
    out.push_back({"border.png", skin::Solid(1, 81, QColor(0xE3, 0xE7, 0xEC))});

    // One frame for each caption height 0, 27 and 30; only non-zero heights get a caption band and
    // the three crosses.
    out.push_back({"FrameMain.png", skin::WindowFrame(0)});
    out.push_back({"Frame.png", skin::WindowFrame(27)});
    out.push_back({"background.png", skin::WindowFrame(30)});
    out.push_back({"bgColorWhite.png", skin::Solid(8, 8, Qt::white)});
    out.push_back({"bg_monitor.png", skin::Solid(8, 8, QColor(0xF7, 0xF9, 0xFC))});

    out.push_back({"btn_settop_normal.png", skin::NotifierButton("settop", false)});
    out.push_back({"btn_settop_over.png", skin::NotifierButton("settop", true)});
    out.push_back({"btn_setHide_normal.png", skin::NotifierButton("hide", false)});
    out.push_back({"btn_setHide_down.png", skin::NotifierButton("hide", true)});
    out.push_back({"btn_clear_normal.png", skin::NotifierButton("clear", false)});
    out.push_back({"btn_clear_over.png", skin::NotifierButton("clear", true)});
    out.push_back({"ListCtrlnew.png", skin::ListParts()});

    out.push_back({"AboutPic.png", skin::AboutBanner()});
    out.push_back({"hand_pointing.png", skin::PointingHand()});
    // Saved as ICO by main, which picks the format from the .ico ending.
    out.push_back({"main.ico", skin::Logo(48)});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 for a folder or file that cannot be made, 0 on success.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_skin <Skin folder> [desktop icon file]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);  // text needs the font database
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists; files of the same names are then
    // overwritten.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_skin: cannot make %s\n", argv[1]);
        return 1;
    }
    // A failed save ends the run with 1; files already written stay.
    for (const Output& o : Images()) {
        const QString path = folder.filePath(o.name);
        const char* format = o.name.endsWith(QLatin1String(".ico")) ? "ICO" : "PNG";
        if (!o.image.save(path, format)) {
            std::fprintf(stderr, "make_skin: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The desktop's menu entry shows the window icon's logo.
    if (argc == 3 && !skin::Logo(48).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "make_skin: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
