// Draws the pictures of the resource collection into resources/common,
// resources/win and resources/mac, and the Windows program icon.
//
//   zqe_imagegen <resources folder>

#include "drawing.h"
#include "writers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QTextStream>
#include <functional>

namespace {

// Kind picks the writer in main: Png goes through writePngRgba, which keeps alpha, and Bmp goes
// through writeBmp24 with two trailing zero bytes.
enum class Kind { Png, Bmp };

// One output file. folder is both the subfolder under the resources root and the key that decides
// which flavour's res.qrc lists it. name is both the file name and the alias under "images/".
struct Picture {
    QString folder; // common, win or mac
    QString name;
    Kind kind;
    // Nothing is drawn until main calls draw in its write loop, so building the list costs little
    // and pictures() can be called again for each res.qrc.
    std::function<QImage()> draw;
};

// Builds the full list afresh on each call. main calls it three times: once to write the pictures
// and once per flavour to list them. The order here sets only the write order, because each
// res.qrc is sorted by name.
QVector<Picture> pictures()
{
    QVector<Picture> list;
    const QColor light = Colours::onLight();
    const QColor dark = Colours::onDark();
    const QColor accent = Colours::accent();
    // The inner lambda copies size, glyph and colour by value, so each stored closure stays valid
    // after these helpers and the local colours go out of scope.
    auto icon = [&list](const QString& folder, const QString& name, int w, int h, Glyph g, QColor c) {
        list.push_back({folder, name, Kind::Png, [=] { return drawIcon(w, h, g, c); }});
    };
    // Shorthand for icon with the folder fixed to "common". The mac sun and moon below call icon
    // directly for that reason.
    auto common = [&icon](const QString& name, int w, int h, Glyph g, QColor c) {
        icon(QStringLiteral("common"), name, w, h, g, c);
    };

    // Pad map cells: light pads, dark triggers and foot switches.
    for (int n = 1; n <= 9; ++n)
        list.push_back({QStringLiteral("common"), QStringLiteral("%1.png").arg(n), Kind::Png,
                        [n] { return drawPadCard(274, 152, n); }});
    // Eight dark trigger cells, T1.png to T8.png, with badges TRIG1 to TRIG8 in the accent colour
    // and no pedal outline.
    for (int n = 1; n <= 8; ++n)
        list.push_back({QStringLiteral("common"), QStringLiteral("T%1.png").arg(n), Kind::Png,
                        [=] { return drawTriggerCard(175, 115, QStringLiteral("TRIG%1").arg(n), false, accent); }});
    // The two foot-switch files differ in case ("fs1" and "FS2"). Both pass pedal = true, so they
    // get the pedal outline.
    list.push_back({QStringLiteral("common"), QStringLiteral("fs1.png"), Kind::Png,
                    [=] { return drawTriggerCard(175, 115, QStringLiteral("FS1"), true, accent); }});
    list.push_back({QStringLiteral("common"), QStringLiteral("FS2.png"), Kind::Png,
                    [=] { return drawTriggerCard(175, 115, QStringLiteral("FS2"), true, accent); }});
    // Kit-chain steps: file k + 1 shows NO. k, file 1 NO. 20.
    for (int n = 1; n <= 20; ++n)
        list.push_back({QStringLiteral("common"), QStringLiteral("step (%1).png").arg(n), Kind::Png,
                        [n] { return drawStepCard(225, 145, stepCardNumber(n)); }});

    // Top bar (black): light glyphs.
    common(QStringLiteral("rename1.png"), 32, 34, Glyph::Pencil, dark);
    common(QStringLiteral("copy.png"), 30, 30, Glyph::Copy, dark);
    common(QStringLiteral("last.png"), 16, 20, Glyph::ChevronLeft, dark);
    common(QStringLiteral("next.png"), 16, 20, Glyph::ChevronRight, dark);
    common(QStringLiteral("clear2.png"), 28, 26, Glyph::Eraser, dark);
    common(QStringLiteral("importFile.png"), 26, 28, Glyph::Import, dark);
    common(QStringLiteral("save1.png"), 28, 28, Glyph::Save, dark);
    // Every top-bar glyph above is drawn in the light-on-dark colour except the check, which is
    // drawn in the accent colour.
    common(QStringLiteral("sure1.png"), 38, 38, Glyph::Check, accent);

    // Left and right panes: the plain name on the light look, "2" on the dark one.
    common(QStringLiteral("createSound1.png"), 24, 18, Glyph::FolderPlus, light);
    // In these pairs the "1" or unsuffixed name is the light-look variant and the "2" name the
    // dark-look one. The 200 x 200 sizes still draw the glyph inside the fitted 100 x 100 box.
    common(QStringLiteral("createSound2.png"), 24, 18, Glyph::FolderPlus, dark);
    common(QStringLiteral("waveImport1.png"), 22, 19, Glyph::WavePlus, light);
    common(QStringLiteral("waveImport2.png"), 22, 19, Glyph::WavePlus, dark);
    common(QStringLiteral("del.png"), 200, 200, Glyph::Trash, light);
    common(QStringLiteral("del2.png"), 200, 200, Glyph::Trash, dark);
    common(QStringLiteral("kitUp1.png"), 24, 18, Glyph::ArrowUp, light);
    common(QStringLiteral("kitUp2.png"), 24, 18, Glyph::ArrowUp, dark);
    common(QStringLiteral("kitDown1.png"), 24, 18, Glyph::ArrowDown, light);
    common(QStringLiteral("kitDown2.png"), 24, 18, Glyph::ArrowDown, dark);
    common(QStringLiteral("import_wave.png"), 200, 200, Glyph::WaveIn, light);
    common(QStringLiteral("import_wave2.png"), 200, 200, Glyph::WaveIn, dark);
    common(QStringLiteral("export_wave.png"), 200, 200, Glyph::WaveOut, light);
    common(QStringLiteral("export_wave2.png"), 200, 200, Glyph::WaveOut, dark);
    common(QStringLiteral("clear1.png"), 200, 200, Glyph::Eraser, light);
    common(QStringLiteral("file.png"), 200, 200, Glyph::Document, light);
    common(QStringLiteral("lock.png"), 200, 200, Glyph::Lock, light);
    common(QStringLiteral("lock2.png"), 200, 200, Glyph::Lock, dark);
    // The sound icon's light variant carries the "_2".
    common(QStringLiteral("song16x16_2.png"), 16, 16, Glyph::Note, light);
    // This pair runs the other way: the unsuffixed song icon is the dark-look variant.
    common(QStringLiteral("song16x16.png"), 16, 16, Glyph::Note, dark);

    // Bottom player (black).
    common(QStringLiteral("play.png"), 29, 30, Glyph::Play, dark);
    common(QStringLiteral("suspend.png"), 30, 30, Glyph::Pause, dark);
    common(QStringLiteral("stop.png"), 29, 30, Glyph::Stop, dark);
    common(QStringLiteral("loop.png"), 33, 28, Glyph::Loop, dark);
    // The same loop glyph again, at 200 x 200 in the accent colour.
    common(QStringLiteral("blue_loop.png"), 200, 200, Glyph::Loop, accent);
    common(QStringLiteral("volume1.png"), 22, 20, Glyph::Speaker, dark);

    // Spare pictures.
    common(QStringLiteral("unlock.png"), 200, 200, Glyph::Unlock, light);
    // kitdown and kitup use the outline arrow glyphs in the light-look colour. kit_down and kit_up
    // use the plain arrows in the accent colour.
    common(QStringLiteral("kitdown.png"), 24, 18, Glyph::ArrowDownOutline, light);
    common(QStringLiteral("kitup.png"), 24, 18, Glyph::ArrowUpOutline, light);
    common(QStringLiteral("kit_down.png"), 24, 18, Glyph::ArrowDown, accent);
    common(QStringLiteral("kit_up.png"), 24, 18, Glyph::ArrowUp, accent);
    common(QStringLiteral("close.png"), 32, 32, Glyph::Close, light);
    common(QStringLiteral("clearAll1.png"), 28, 26, Glyph::EraserAll, dark);
    common(QStringLiteral("clear.png"), 200, 200, Glyph::Eraser, accent);
    common(QStringLiteral("clearPad.png"), 28, 26, Glyph::EraserPad, dark);
    common(QStringLiteral("open.png"), 200, 200, Glyph::FolderOpen, light);
    common(QStringLiteral("down.png"), 16, 16, Glyph::TriangleDown, light);
    common(QStringLiteral("up.png"), 16, 16, Glyph::TriangleUp, light);
    common(QStringLiteral("padGroup.png"), 32, 32, Glyph::PadGrid, light);
    common(QStringLiteral("star.png"), 32, 32, Glyph::Star, accent);
    common(QStringLiteral("folder.png"), 200, 200, Glyph::Folder, light);
    common(QStringLiteral("moveUp.png"), 24, 18, Glyph::MoveUp, light);
    common(QStringLiteral("del1.png"), 200, 200, Glyph::Trash, accent);
    common(QStringLiteral("volume.png"), 22, 20, Glyph::Speaker, light);

    // Windows flavour only.
    list.push_back({QStringLiteral("win"), QStringLiteral("Trig1.png"), Kind::Png,
                    [] { return drawTriggerCard(175, 115, QStringLiteral("TRIG"), false, QColor(230, 126, 34)); }});
    // Windows logos: white letters on black, then dark letters on rgb(236, 236, 236), the light
    // look's background. The mac copies below use lower-case names.
    list.push_back({QStringLiteral("win"), QStringLiteral("Zeltor1.bmp"), Kind::Bmp,
                    [] { return drawLogo(179, 67, Qt::black, Qt::white); }});
    list.push_back({QStringLiteral("win"), QStringLiteral("Zeltor2.bmp"), Kind::Bmp,
                    [] { return drawLogo(179, 67, QColor(236, 236, 236), QColor(30, 30, 30)); }});

    // macOS flavour only: the logo for the light and the dark appearance,
    // and a sun and a moon in both looks.
    list.push_back({QStringLiteral("mac"), QStringLiteral("zeltor1.bmp"), Kind::Bmp,
                    [] { return drawLogo(179, 67, Qt::black, Qt::white); }});
    list.push_back({QStringLiteral("mac"), QStringLiteral("zeltor2.bmp"), Kind::Bmp,
                    [] { return drawLogo(179, 67, QColor(236, 236, 236), QColor(30, 30, 30)); }});
    // A third logo exists only for mac: light letters on a dark grey.
    list.push_back({QStringLiteral("mac"), QStringLiteral("zeltor3.bmp"), Kind::Bmp,
                    [] { return drawLogo(179, 67, QColor(35, 35, 35), QColor(240, 240, 240)); }});
    // Each glyph comes in two colours, one per look.
    icon(QStringLiteral("mac"), QStringLiteral("sun.png"), 56, 56, Glyph::Sun, QColor(230, 150, 20));
    icon(QStringLiteral("mac"), QStringLiteral("sun2.png"), 56, 56, Glyph::Sun, QColor(250, 200, 80));
    icon(QStringLiteral("mac"), QStringLiteral("moon.png"), 64, 64, Glyph::Moon, QColor(70, 80, 110));
    icon(QStringLiteral("mac"), QStringLiteral("moon2.png"), 64, 64, Glyph::Moon, QColor(220, 225, 240));
    return list;
}

} // namespace

// Exit codes: 2 for wrong usage, 1 for the first folder or file that cannot be made, 0 when
// everything has been written.
int main(int argc, char* argv[])
{
    // Uses the offscreen platform so the tool can run without a display. A platform already set in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before any picture is drawn.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // arguments() includes the program name, so exactly one user argument gives a size of 2.
    if (args.size() != 2) {
        err << "usage: zqe_imagegen <resources folder>\n";
        return 2;
    }
    const QDir root(args.at(1));
    // mkpath also creates the root if it is missing, and it succeeds if the folder already exists.
    for (const char* sub : {"common", "win", "mac"}) {
        if (!root.mkpath(QLatin1String(sub))) {
            err << "cannot create " << root.filePath(QLatin1String(sub)) << '\n';
            return 1;
        }
    }

    // Counts only the listed pictures. The .ico written afterwards is not included.
    int count = 0;
    for (const Picture& pic : pictures()) {
        // For example, folder "win" and name "Trig1.png" give <root>/win/Trig1.png.
        const QString path = root.filePath(pic.folder + QLatin1Char('/') + pic.name);
        const QImage image = pic.draw();
        // The logo bitmaps end with two zero bytes after the pixel rows.
        const bool ok = pic.kind == Kind::Bmp ? writeBmp24(image, path, 2) : writePngRgba(image, path);
        // A failure stops the run at once. Files already written stay where they are.
        if (!ok) {
            err << "cannot write " << path << '\n';
            return 1;
        }
        ++count;
    }
    // Each flavour's collection: the shared pictures and its own, every one
    // under "images/" by its file name.
    for (const QString flavour : {QStringLiteral("win"), QStringLiteral("mac")}) {
        // The QMap keeps the entries sorted by alias, so the generated file is the same on every
        // run. A shared picture points to ../common/ because res.qrc sits in win/ or mac/.
        // Pictures of the other flavour are left out.
        QMap<QString, QString> entries; // alias -> path relative to the .qrc
        for (const Picture& pic : pictures()) {
            if (pic.folder == QLatin1String("common"))
                entries.insert(pic.name, QStringLiteral("../common/") + pic.name);
            else if (pic.folder == flavour)
                entries.insert(pic.name, pic.name);
        }
        // With prefix "/" and the alias "images/<name>", each picture is reached as
        // ":/images/<name>".
        QByteArray qrc("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            qrc += "    <file alias=\"images/" + it.key().toUtf8() + "\">" + it.value().toUtf8() + "</file>\n";
        qrc += "</qresource>\n</RCC>\n";
        // Opening WriteOnly truncates any earlier res.qrc. A short write counts as failure.
        QFile f(root.filePath(flavour + QStringLiteral("/res.qrc")));
        if (!f.open(QIODevice::WriteOnly) || f.write(qrc) != qrc.size()) {
            err << "cannot write " << f.fileName() << '\n';
            return 1;
        }
    }

    // The program icon is drawn at 128 x 128, within writeIco32's 255-pixel limit.
    const QString ico = root.filePath(QStringLiteral("win/zeltor.ico"));
    if (!writeIco32(drawProgramIcon(128), ico)) {
        err << "cannot write " << ico << '\n';
        return 1;
    }
    // Prints the total, e.g. the number of pictures written and the absolute root path, on
    // standard output.
    QTextStream(stdout) << count << " pictures and the program icon written under " << root.absolutePath()
                        << '\n';
    return 0;
}
