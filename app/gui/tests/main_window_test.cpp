// The desktop window driven as a user would: settings read at creation and
// written at closing, the single-word test, corpus runs with their progress
// window and Cancel, and the fixed failure messages. Runs without a display
// (QT_QPA_PLATFORM=offscreen); every dialog that would wait for a user is
// replaced by the test.
#include "app/gui/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/dialog.h"
#include "app/gui/procent.h"
#include "app/settings_file.h"
#include "dictionary/dictionary.h"
#include "disambiguation/features.h"
#include "disambiguation/model_file.h"
#include "lexicon/compiler.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

using namespace lexova;
using namespace lexova::gui;
namespace fs = std::filesystem;

namespace {

// A tiny lexicon: a noun, an adverb and a conjunction.
constexpr const char* kLexicon = R"(
стол    м    1b
вдруг   н    0
и       союз 0
)";

// The exact bytes that closing a window with every default writes. The comparison at the end of
// the first test is byte for byte, so section order, key order and the blank line between sections
// all matter.
constexpr const char* kDefaultsFile =
    "[FONT]\n"
    "name=Arial Cyr\n"
    "size=10\n"
    "\n"
    "[Settings]\n"
    "corpus_name=corpus.txt\n"
    "out=0\n"
    "outFormat=2\n"
    "inFormat=2\n"
    "length=0\n"
    "Participle=0\n"
    "Pages=0\n"
    "Paragraphs=0\n"
    "Hyphenation=0\n"
    "spaces=4\n"
    "Guess=1\n";

// The Cyrillic literals in this file are UTF-8 bytes, so they are converted explicitly before
// being compared with what the widgets hold.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing output compares equal to
    // an empty one.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    // The parent directory is made first, so helpers can write into directories that do not exist
    // yet. A failed QVERIFY here returns only from this helper.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Text in a file format: 0 code page 866, 1 code page 1251, 2 UTF-8.
QByteArray Encode(const QString& text, int format) {
    if (format == 2) return text.toUtf8();
    QByteArray bytes;
    for (char32_t c : text.toUcs4()) {
        int byte = format == 0 ? UnicodeToCp866(c) : UnicodeToCp1251(c);
        // A character the code page lacks (a negative result) is written as '?', so expected
        // outputs are built the same way the run writes unrepresentable text.
        bytes.append(static_cast<char>(byte < 0 ? '?' : byte));
    }
    return bytes;
}

// Every key with a value other than its default.
WindowSettings Changed() {
    // Each field differs from WindowSettings{}; the round-trip test uses this both as the file it
    // writes and as the base of what it expects back.
    WindowSettings s;
    s.fontName = "DejaVu Sans";
    s.fontSize = 14;
    s.corpusName = "all.txt";
    s.out = 1;
    s.outFormat = 0;
    s.inFormat = 1;
    s.length = 2;
    s.participle = true;
    s.pages = true;
    s.paragraphs = true;
    s.hyphenation = true;
    s.spaces = 2;
    s.guess = false;
    return s;
}

}  // namespace

// The dictionary is compiled once for the whole case, while init gives every test function fresh
// scratch directories, a fresh current directory and cleared records.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Scratch directories of one test: the settings home, the start
    // directory (with the dictionary) and a directory of inputs.
    std::unique_ptr<QTemporaryDir> scratch_;
    // All three lie inside scratch_, so they vanish when cleanup resets it.
    QString config_, start_, inputs_;
    QString dictionary_;  // the compiled fixture dictionary
    // A member, not a per-test scratch, so the compiled dictionary outlives every test and can be
    // copied into each new start directory.
    QTemporaryDir dictionaryHome_;
    // Restored in cleanup so that removing a scratch directory never removes the process's current
    // directory.
    QString originalDirectory_;

    // What the window asked of the desktop.
    QStringList errors_;
    // Each entry is the title, a newline, then the text, so one string comparison checks both.
    QStringList infos_;  // title and text of each information box
    // Returned by every file dialog; an empty list is how a test plays a cancelled dialog.
    QStringList filesToChoose_;
    QString dialogTitle_, dialogDirectory_, dialogFilter_, dialogSelected_;
    int fileDialogs_ = 0;
    // The label text of each results dialog handed to showModal; one entry per dialog, even when
    // the text is empty.
    QStringList shownResults_;
    QFont resultsFont_;

    // init points XDG_CONFIG_HOME at config_, and the tests expect the window's settings file
    // here.
    QString SettingsPath() const { return config_ + "/lexova/lexova.ini"; }

    // A window created in the start directory, every desktop dialog replaced.
    std::unique_ptr<TMainForm> NewWindow() {
        // The constructor already reads the settings and takes the current directory as the start
        // directory, so init must have prepared both before this call.
        auto form = std::make_unique<TMainForm>();
        // Without fallbacks the dictionary is looked for only in the start directory, so deleting
        // it there really leaves the window without one.
        form->dictionaryFallbacks.clear();
        form->chooseFiles = [this](QWidget*, const QString& title, const QString& directory,
                                   const QString& filter, QString* selected) {
            ++fileDialogs_;
            dialogTitle_ = title;
            dialogDirectory_ = directory;
            dialogFilter_ = filter;
            dialogSelected_ = selected ? *selected : QString();
            return filesToChoose_;
        };
        form->showError = [this](QWidget*, const QString& text, const QString&) {
            errors_ << text;
        };
        form->showInfo = [this](QWidget*, const QString& title, const QString& text) {
            infos_ << title + "\n" + text;
        };
        // Returns at once instead of waiting for a user. The cast is valid because only the
        // results dialog is shown through showModal.
        form->showModal = [this](QDialog& dialog) {
            auto& results = static_cast<TfmDialog&>(dialog);
            shownResults_ << results.lblInfo->text();
            resultsFont_ = results.font();
        };
        form->chooseFont = [](QWidget*, const QFont&) -> std::optional<QFont> {
            // Plays a cancelled font dialog unless a test installs its own answer.
            return std::nullopt;
        };
        return form;
    }

    void CopyDictionaryTo(const QString& directory) {
        // Copies every file the compiler wrote, overwriting, so each start directory holds a full
        // dictionary.
        for (const auto& entry : fs::directory_iterator(dictionary_.toStdString()))
            fs::copy_file(entry.path(), fs::path(directory.toStdString()) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }

    QString Input(const QString& name, const QByteArray& bytes) {
        const QString path = inputs_ + "/" + name;
        WriteAll(path, bytes);
        return path;
    }

    static void UseUtf8(TMainForm& form) {
        // Index 2 is UTF-8 in both format groups.
        form.RGInFormat->SetItemIndex(2);
        form.RGOutFormat->SetItemIndex(2);
    }

private slots:
    void initTestCase() {
        originalDirectory_ = QDir::currentPath();
        QVERIFY(dictionaryHome_.isValid());
        dictionary_ = dictionaryHome_.path() + "/dict";
        CompiledDictionary compiled;
        std::vector<std::string> problems;
        // The description given here is what the About page and the model identity later show for
        // this dictionary.
        QVERIFY(CompileLexicons({LexiconSource{"gui.lex", kLexicon}}, "window test lexicon",
                                compiled, problems));
        std::string error;
        QVERIFY2(WriteDictionaryFiles(compiled, dictionary_.toStdString(), error), error.c_str());
    }

    void init() {
        scratch_ = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch_->isValid());
        config_ = scratch_->path() + "/config";
        start_ = scratch_->path() + "/start";
        inputs_ = scratch_->path() + "/inputs";
        // The three directories are made before XDG_CONFIG_HOME is set and the current directory
        // is moved, so the next NewWindow finds a settings home, a dictionary and a start
        // directory.
        QVERIFY(QDir().mkpath(config_) && QDir().mkpath(start_) && QDir().mkpath(inputs_));
        qputenv("XDG_CONFIG_HOME", config_.toUtf8());
        CopyDictionaryTo(start_);
        // The window takes its start directory from here, so outputs and the dictionary lookup
        // land in start_.
        QVERIFY(QDir::setCurrent(start_));
        errors_.clear();
        infos_.clear();
        filesToChoose_.clear();
        shownResults_.clear();
        fileDialogs_ = 0;
    }

    void cleanup() {
        // The current directory is moved out first, because start_ lies inside the scratch
        // directory about to be removed.
        QDir::setCurrent(originalDirectory_);
        scratch_.reset();
    }

    void firstStartShowsEveryDefaultAndClosingWritesACompleteFile() {
        // No settings file exists, so everything below comes from the built-in defaults.
        QVERIFY(!QFile::exists(SettingsPath()));
        auto form = NewWindow();

        // The window, its pages and the first page active.
        QCOMPARE(form->windowTitle(), Q("Lexova"));
        auto* pc = form->findChild<QTabWidget*>("PC");
        QVERIFY(pc);
        QCOMPARE(pc->currentIndex(), 0);
        const QStringList pages = {"tsFiles", "tsTest", "tsFont", "tsAbout"};
        const QStringList tabs = {"Files", "Test", "Font", "About"};
        QCOMPARE(pc->count(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(pc->widget(i)->objectName(), pages[i]);
            QCOMPARE(pc->tabText(i), tabs[i]);
        }
        // These font values come from the defaults even when Arial Cyr is not installed: font()
        // keeps the family asked for, not the one drawn.
        QCOMPARE(form->font().family(), Q("Arial Cyr"));
        QCOMPARE(form->font().pointSize(), 10);

        // Radio groups: caption, items, chosen item.
        // A new installation reads and writes UTF-8.
        struct Group {
            const char* name;
            const char* caption;
            QStringList items;
            int chosen;
        };
        const std::vector<Group> groups = {
            {"RGOut", "Mode", {"Individual files (+'c_')", "Append to: (One file for all)"}, 0},
            {"RGInFormat", "Input Format", {"Dos", "Win", "UTF-8"}, 2},
            {"RGOutFormat", "Output Format", {"Dos", "Win", "UTF-8"}, 2},
            {"RGLength", "Grammar info", {"English", "Russian Short", "Russian Long"}, 0},
        };
        for (const auto& g : groups) {
            auto* group = form->findChild<TRadioGroup*>(g.name);
            QVERIFY2(group, g.name);
            QCOMPARE(group->title(), Q(g.caption));
            QCOMPARE(group->Items(), g.items);
            QCOMPARE(group->ItemIndex(), g.chosen);
        }

        // Group boxes, labels and buttons: their captions.
        const std::vector<std::pair<const char*, const char*>> groupBoxes = {
            {"GroupBox1", "Output file"}, {"GroupBox2", "Text format"}, {"GroupBox3", "Grammar modes"}};
        for (const auto& [name, caption] : groupBoxes) {
            auto* box = form->findChild<QGroupBox*>(name);
            QVERIFY2(box, name);
            QCOMPARE(box->title(), Q(caption));
        }
        const std::vector<std::pair<const char*, const char*>> labels = {
            {"Label9", "Output file name (if appending)"},
            {"Label2", "(not infinitive for participles)"},
            {"Label6", "spaces before "},
            {"Label1", "Russian word:"},
            {"lblFontSize", "Font size: 10"}};
        for (const auto& [name, caption] : labels) {
            auto* label = form->findChild<QLabel*>(name);
            QVERIFY2(label, name);
            QCOMPARE(label->text(), Q(caption));
        }
        const std::vector<std::pair<const char*, const char*>> buttons = {
            {"btnStart", "Process file(s)"}, {"btnAnalyze", "Analyze"}, {"bntChangeFont", "Change"}};
        for (const auto& [name, caption] : buttons) {
            auto* button = form->findChild<QPushButton*>(name);
            QVERIFY2(button, name);
            QCOMPARE(button->text(), Q(caption));
            QVERIFY2(!button->icon().isNull(), name);
        }

        // Check boxes: caption, off; "Process hyphenation" cannot be changed.
        const std::vector<std::pair<const char*, const char*>> checks = {
            {"ChkParticiple", "Lemma = participle"},
            {"ChkPages", "Ignore page numbers (the only number on line)"},
            {"ChkParagraphs", "Insert paragraph marks with"},
            {"ChkHyph", "Process hyphenation"}};
        for (const auto& [name, caption] : checks) {
            auto* box = form->findChild<QCheckBox*>(name);
            QVERIFY2(box, name);
            QCOMPARE(box->text(), Q(caption));
            QVERIFY2(!box->isChecked(), name);
        }
        // Hyphenation is shown but disabled; in the round-trip test a stored value still reaches
        // it.
        QVERIFY(!form->ChkHyph->isEnabled());
        // The rules for unknown words are on until turned off.
        QCOMPARE(form->ChkGuess->text(), Q("Guess words not in the dictionary"));
        QVERIFY(form->ChkGuess->isChecked());

        // Edit fields.
        auto* output = form->findChild<QLineEdit*>("edOutput");
        auto* word = form->findChild<QLineEdit*>("edWord");
        auto* spaces = form->findChild<QSpinBox*>("seSpaces");
        QVERIFY(output && word && spaces);
        QCOMPARE(output->text(), Q("corpus.txt"));
        QCOMPARE(word->text(), QString());
        QCOMPARE(spaces->value(), 4);

        // The About page: name and version, what it does, the licences.
        QCOMPARE(int(form->aboutLabels.size()), 5);
        QString about;
        for (auto* label : form->aboutLabels) about += label->text() + "\n";
        QVERIFY(about.contains("Lexova " LEXOVA_VERSION));
        QVERIFY(about.contains("MIT"));
        QVERIFY(about.contains("OpenCorpora"));
        QVERIFY(about.contains("CC BY-SA 3.0"));

        // The two dialogs.
        QCOMPARE(form->fmDialog->windowTitle(), Q("Results"));
        QVERIFY(form->fmDialog->findChild<QLabel*>("lblInfo"));
        QCOMPARE(form->fmDialog->findChild<QPushButton*>("BitBtn1")->text(), Q("OK"));
        QCOMPARE(form->fmProcent->windowTitle(), Q("Information"));
        QCOMPARE(form->fmProcent->findChild<QPushButton*>("BitBtn1")->text(), Q("Cancel"));
        QVERIFY(form->fmProcent->findChild<QLabel*>("Label1"));
        QVERIFY(form->fmProcent->findChild<QLabel*>("Label2"));
        // Closing writes every key.
        QVERIFY(form->close());
        QCOMPARE(ReadAll(SettingsPath()), QByteArray(kDefaultsFile));
    }

    void fontPageNamesTheFontTheWindowIsDrawnWith() {
        auto form = NewWindow();
        // Arial Cyr when it is installed, else the font that stands in for it.
        const QString drawn = QFontInfo(form->font()).family();
        QCOMPARE(form->lblFontName->text(),
                 drawn == Q("Arial Cyr")
                     ? Q("Font name: Arial Cyr")
                     : Q("Font name: ") + drawn + Q(" (Arial Cyr is not installed)"));
        // The settings keep the font asked for.
        QVERIFY(form->close());
        QVERIFY(ReadAll(SettingsPath()).contains("name=Arial Cyr\n"));
    }

    void aboutPageNamesTheDictionaryInUse() {
        auto form = NewWindow();
        // Switching to the About page is what refreshes the dictionary label here.
        form->PC->setCurrentWidget(form->tsAbout);
        const QString text = form->aboutLabels.back()->text();
        QVERIFY2(text.contains("The default dictionary is built from"), qPrintable(text));
        QVERIFY2(text.contains("Dictionary in use: " + start_ + " (window test lexicon; identity "),
                 qPrintable(text));
        // Without one, the page says so.
        for (const char* name : {"set_pr1.cen", "manifest.txt"}) QFile::remove(start_ + "/" + name);
        form->PC->setCurrentWidget(form->tsFiles);
        // Leaving the page and coming back forces the label to be worked out again after the files
        // were deleted.
        form->PC->setCurrentWidget(form->tsAbout);
        QVERIFY2(form->aboutLabels.back()->text().contains("No dictionary was found"),
                 qPrintable(form->aboutLabels.back()->text()));
    }

    void progressWindowIsAModalToolWindowThatDoesNotStayMinimised() {
        auto form = NewWindow();
        const auto flags = form->fmProcent->windowFlags();
        // WindowType_Mask isolates the window type from the hint bits, so this checks for a tool
        // window and not only a hint.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        QCOMPARE(form->fmProcent->windowModality(), Qt::ApplicationModal);
        form->fmProcent->show();
        form->fmProcent->showMinimized();
        // The minimise request reaches changeEvent during this event pass, which should restore
        // the window before the checks.
        QCoreApplication::processEvents();
        QVERIFY(!(form->fmProcent->windowState() & Qt::WindowMinimized));
        QVERIFY(form->fmProcent->isVisible());
        form->fmProcent->hide();
    }

    void settingsRoundTripThroughEveryControl() {
        // A file with a value other than the default for every key, and one
        // key the program does not know.
        IniFile ini;
        SettingsToIni(Changed(), ini);
        // The extra section is one the program does not read; the check after closing requires it
        // to survive the rewrite unchanged at the end of the file.
        WriteAll(SettingsPath(), QByteArray::fromStdString(ini.Text() + "[Other]\nkeep=me\n"));

        auto form = NewWindow();
        QCOMPARE(form->font().family(), Q("DejaVu Sans"));
        QCOMPARE(form->font().pointSize(), 14);
        QCOMPARE(form->lblFontName->text(), Q("Font name: DejaVu Sans"));
        QCOMPARE(form->lblFontSize->text(), Q("Font size: 14"));
        QCOMPARE(form->edOutput->text(), Q("all.txt"));
        QCOMPARE(form->RGOut->ItemIndex(), 1);
        QCOMPARE(form->RGOutFormat->ItemIndex(), 0);
        QCOMPARE(form->RGInFormat->ItemIndex(), 1);
        QCOMPARE(form->RGLength->ItemIndex(), 2);
        QVERIFY(form->ChkParticiple->isChecked());
        QVERIFY(form->ChkPages->isChecked());
        QVERIFY(form->ChkParagraphs->isChecked());
        QVERIFY(form->ChkHyph->isChecked());
        QCOMPARE(form->seSpaces->value(), 2);
        QVERIFY(!form->ChkGuess->isChecked());

        // The user changes every control; closing stores what they show.
        form->show();
        form->edOutput->setText(Q("корпус.txt"));
        // Radio buttons are named after their group plus "_" and the item index, so RGOut_0 is the
        // first item.
        form->findChild<QRadioButton*>("RGOut_0")->click();
        form->findChild<QRadioButton*>("RGOutFormat_1")->click();
        form->findChild<QRadioButton*>("RGInFormat_0")->click();
        form->findChild<QRadioButton*>("RGLength_1")->click();
        form->ChkParticiple->click();
        form->ChkPages->click();
        form->ChkParagraphs->click();
        form->ChkGuess->click();
        // Each click toggles a box from the value loaded from the file; hyphenation is left alone
        // and so stays true in the expected settings.
        form->seSpaces->setValue(7);
        QVERIFY(form->close());

        WindowSettings expected = Changed();
        expected.corpusName = "корпус.txt";
        expected.out = 0;
        expected.outFormat = 1;
        expected.inFormat = 0;
        expected.length = 1;
        expected.participle = false;
        expected.pages = false;
        expected.paragraphs = false;
        expected.spaces = 7;
        expected.guess = true;
        // The file must read back as exactly these settings, including the Cyrillic corpus name.
        QCOMPARE(LoadWindowSettings(SettingsPath().toStdString()), expected);
        QVERIFY(ReadAll(SettingsPath()).endsWith("[Other]\nkeep=me\n"));

        // The next start shows them again.
        auto again = NewWindow();
        // A second window reads what the first one wrote, so the settings survive a restart.
        QCOMPARE(again->CurrentSettings(), expected);
    }

    void damagedSettingsGiveDefaults_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("directory");
        // An explicit length of 10 keeps the embedded zero bytes, which a plain C string would cut
        // off.
        QTest::newRow("binary bytes") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x00=", 10) << false;
        QTest::newRow("every value unreadable")
            << QByteArray("[FONT]\nsize=ten\n[Settings]\nout=x\noutFormat=\ninFormat=1.5\n"
                          "length=many\nParticiple=maybe\nPages=yes\nParagraphs=2\n"
                          "Hyphenation=on\nspaces=four\n")
            << false;
        // Values that parse as numbers but name no item, such as out=5 with two items, must also
        // fall back to the defaults.
        QTest::newRow("choices outside their items")
            << QByteArray("[FONT]\nsize=-3\n[Settings]\nout=5\noutFormat=3\ninFormat=-1\nlength=9\n")
            << false;
        QTest::newRow("cut off in a key") << QByteArray("[FONT]\nname=Arial Cyr\nsi") << false;
        // A directory at the settings path makes both reading and writing fail.
        QTest::newRow("a directory in its place") << QByteArray() << true;
    }

    void damagedSettingsGiveDefaults() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, directory);
        if (directory)
            QVERIFY(QDir().mkpath(SettingsPath()));
        else
            WriteAll(SettingsPath(), contents);

        auto form = NewWindow();
        // Every unreadable or out-of-range value ends as the default, not as a partial mix.
        QCOMPARE(form->CurrentSettings(), WindowSettings{});
        QCOMPARE(form->lblFontSize->text(), Q("Font size: 10"));
        // Closing never fails, whether or not the file can be written.
        QVERIFY(form->close());
        // Only a real file can be read back; after a rewrite it must hold the defaults.
        if (!directory) QCOMPARE(LoadWindowSettings(SettingsPath().toStdString()), WindowSettings{});
    }

    void singleWordTest_data() {
        QTest::addColumn<QString>("typed");
        // Style is the Grammar info item index: 0 English, 1 Russian Short, 2 Russian Long.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("shown");
        QTest::newRow("noun, English")
            << Q("стол") << 0
            << Q("стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ] ");
        QTest::newRow("noun, short Russian")
            << Q("стол") << 1 << Q("стол стол [вин.п.,ед.ч.,] стол [им.п.,ед.ч.,] ");
        QTest::newRow("adverb, long Russian") << Q("вдруг") << 2 << Q("вдруг вдруг [Наречие, ] ");
        // An unknown word still opens the results dialog, only with empty text, and raises no
        // error.
        QTest::newRow("unknown word: empty text") << Q("слон") << 0 << QString();
        QTest::newRow("no word: empty text") << QString() << 0 << QString();
        // The word is analysed as typed: the dictionary has no capitals.
        QTest::newRow("capitals are not lowered") << Q("Стол") << 0 << QString();
        // Blanks are part of what was typed.
        QTest::newRow("blanks are not trimmed") << Q(" стол") << 0 << QString();
    }

    void singleWordTest() {
        QFETCH(QString, typed);
        QFETCH(int, style);
        QFETCH(QString, shown);
        auto form = NewWindow();
        // The style is set directly; the window reads it again on every click.
        form->RGLength->SetItemIndex(style);
        QFont font("DejaVu Serif", 13);
        // Set after creation, so the check below shows the results dialog taking the window's
        // current font, not the one at startup.
        form->setFont(font);
        form->edWord->setText(typed);
        QTest::mouseClick(form->btnAnalyze, Qt::LeftButton);

        QCOMPARE(errors_, QStringList());
        // Exactly one dialog per click, even when its text is empty.
        QCOMPARE(shownResults_, QStringList{shown});
        QCOMPARE(form->fmDialog->lblInfo->text(), shown);
        QCOMPARE(resultsFont_.family(), Q("DejaVu Serif"));
        QCOMPARE(resultsFont_.pointSize(), 13);
        // The dictionary is freed after the dialog.
        QVERIFY(!CurrentDictionary());
    }

    // With a model beside the dictionary the readings come most probable
    // first, each with its probability; a model of another dictionary is
    // not used and the tooltip says why.
    void singleWordTestRanked() {
        std::string error;
        // A model whose one weight favours the nominative reading of стол.
        QVERIFY(LoadDictionary(start_.toStdString(), true) == 0);
        const std::string identity = DictionaryIdentity();
        // The token is passed in code page 1251, so the UTF-8 literal is converted first.
        const std::vector<WordReading> readings = ReadingsOfToken(Utf8ToCp1251("стол"), false, 0).readings;
        QVERIFY(!readings.empty());
        FreeDictionary();
        ModelFile model;
        model.dictionaryIdentity = identity;
        model.scale = 1.0f;
        for (const WordReading& reading : readings)
            if (reading.result.find("Nom") != std::string::npos)
                model.weights.push_back(
                    {CombineKeys(kTagBias,
                                 KeysOfReading(reading.wordClass, reading.features, reading.lemma).tag),
                     2.0f});
        // Only one reading of стол contains Nom, so the model holds a single bias weight of 2.
        QCOMPARE(model.weights.size(), std::size_t{1});
        // The model is written beside the dictionary in the start directory, where the window
        // looks for it.
        const std::string path = (fs::path(start_.toStdString()) / kModelFileName).string();
        QVERIFY2(WriteModelFile(path, model, error), error.c_str());

        auto form = NewWindow();
        form->edWord->setText(Q("стол"));
        QTest::mouseClick(form->btnAnalyze, Qt::LeftButton);
        QCOMPARE(errors_, QStringList());
        // 0.8808 and 0.1192 sum to 1 and match e^2/(e^2+1) and 1/(e^2+1), the split for a weight
        // of 2 on one reading of two. The favoured nominative comes first.
        QCOMPARE(shownResults_,
                 QStringList{Q("стол стол [Noun, Nom, Sg, Masc, Unanim, ] 0.8808 "
                               "стол [Noun, Acc, Sg, Masc, Unanim, ] 0.1192 ")});
        // An empty tooltip means the model was accepted.
        QCOMPARE(form->fmDialog->lblInfo->toolTip(), QString());

        model.dictionaryIdentity = "0000000000000000";
        QVERIFY2(WriteModelFile(path, model, error), error.c_str());
        shownResults_.clear();
        // The same window clicks again after the model file has been rewritten. The expected text
        // is the plain dictionary order without probabilities, and the tooltip gives the reason.
        QTest::mouseClick(form->btnAnalyze, Qt::LeftButton);
        QCOMPARE(shownResults_,
                 QStringList{Q("стол стол [Noun, Acc, Sg, Masc, Unanim, ] "
                               "стол [Noun, Nom, Sg, Masc, Unanim, ] ")});
        QVERIFY(form->fmDialog->lblInfo->toolTip().contains("another dictionary"));
        QVERIFY(!CurrentDictionary());
    }

    void corpusRun_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("inFormat");
        QTest::addColumn<int>("outFormat");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("pages");
        // A value of 0 or more turns paragraph marks on with that many leading spaces.
        QTest::addColumn<int>("paragraphSpaces");  // -1: no paragraph marks
        QTest::addColumn<QString>("textA");
        QTest::addColumn<QString>("textB");
        QTest::addColumn<QString>("expectedA");
        QTest::addColumn<QString>("expectedB");
        // One known adverb, one known noun and two punctuation marks; the noun has two readings.
        const QString textA = Q("Вдруг, стол!\n");
        const QString textB = Q("и 1812 год\n");
        const QString englishA =
            Q("Вдруг вдруг [Adv, ] \n"
              ", , [,]\n"
              "стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ] \n"
              "! ! [!]\n");
        const QString englishB = Q("и и [Conj, ] \n1812 1812 [число]\nгод год [??]\n");
        // Columns in order: mode (0 individual files, 1 one file), input format, output format,
        // style, pages, paragraph spaces, the two texts and what each should produce.
        QTest::newRow("individual files, UTF-8")
            << 0 << 2 << 2 << 0 << false << -1 << textA << textB << englishA << englishB;
        QTest::newRow("one file, Win")
            << 1 << 1 << 1 << 0 << false << -1 << textA << textB << englishA << englishB;
        // The expected outputs are encoded in UTF-8 while the inputs are encoded as Dos, so this
        // row checks the conversion between formats.
        QTest::newRow("individual files, Dos in, UTF-8 out, short Russian")
            << 0 << 0 << 2 << 1 << false << -1 << textA << textB
            << Q("Вдруг вдруг [нареч.,] \n"
                 ", , [,]\n"
                 "стол стол [вин.п.,ед.ч.,] стол [им.п.,ед.ч.,] \n"
                 "! ! [!]\n")
            << Q("и и [союз,] \n1812 1812 [число]\nгод год [??]\n");
        // Page numbers dropped; a paragraph mark before lines with two leading blanks.
        QTest::newRow("page numbers and paragraphs, UTF-8")
            << 0 << 2 << 2 << 0 << true << 2 << Q("  Вдруг\n1812\n   стол\n") << Q(" год 1812\n")
            << Q("PRG PRG []\n"
                 "Вдруг вдруг [Adv, ] \n"
                 "PRG PRG []\n"
                 "стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ] \n")
            << Q("год год [??]\n1812 1812 [число]\n");
    }

    void corpusRun() {
        QFETCH(int, mode);
        QFETCH(int, inFormat);
        QFETCH(int, outFormat);
        QFETCH(int, style);
        QFETCH(bool, pages);
        QFETCH(int, paragraphSpaces);
        QFETCH(QString, textA);
        QFETCH(QString, textB);
        QFETCH(QString, expectedA);
        QFETCH(QString, expectedB);

        // The inputs are written in the chosen input format, so the run must decode them.
        filesToChoose_ = {Input("a.txt", Encode(textA, inFormat)),
                          Input("b.txt", Encode(textB, inFormat))};
        auto form = NewWindow();
        form->show();
        form->RGOut->SetItemIndex(mode);
        form->edOutput->setText("all.txt");
        form->RGInFormat->SetItemIndex(inFormat);
        form->RGOutFormat->SetItemIndex(outFormat);
        form->RGLength->SetItemIndex(style);
        form->ChkPages->setChecked(pages);
        form->ChkParagraphs->setChecked(paragraphSpaces >= 0);
        if (paragraphSpaces >= 0) form->seSpaces->setValue(paragraphSpaces);
        // The run happens inside this click; the checks below see its finished state.
        QTest::mouseClick(form->btnStart, Qt::LeftButton);

        QCOMPARE(errors_, QStringList());
        // The main window is shown again after the run, and the progress window is hidden.
        QVERIFY(form->isVisible());
        QVERIFY(!form->fmProcent->isVisible());
        // Outputs go to the start directory, never beside the inputs.
        QCOMPARE(QDir(inputs_).entryList(QDir::Files), (QStringList{"a.txt", "b.txt"}));
        if (mode == 0) {
            QCOMPARE(ReadAll(start_ + "/c_a.txt"), Encode(expectedA, outFormat));
            QCOMPARE(ReadAll(start_ + "/c_b.txt"), Encode(expectedB, outFormat));
            // In individual mode no append file is made, even though edOutput names one.
            QVERIFY(!QFile::exists(start_ + "/all.txt"));
        } else {
            // In append mode both annotations go into one file, in the order the files were
            // chosen.
            QCOMPARE(ReadAll(start_ + "/all.txt"), Encode(expectedA + expectedB, outFormat));
            QVERIFY(!QFile::exists(start_ + "/c_a.txt"));
        }
    }

    void cancelDuringTheSecondOfThreeFiles_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape key") << true;
    }

    void cancelDuringTheSecondOfThreeFiles() {
        QFETCH(bool, escape);
        const QByteArray line = Q("вдруг\n").toUtf8();
        // The second file has three lines, so cancelling after its first line leaves work undone.
        filesToChoose_ = {Input("1.txt", line), Input("2.txt", line + line + line),
                          Input("3.txt", line)};
        // An earlier output of the second file, used to check that a cancelled file never replaces
        // a complete output.
        WriteAll(start_ + "/c_2.txt", "older\n");  // the output of an earlier run
        auto form = NewWindow();
        UseUtf8(*form);
        form->show();

        // The user cancels once the second file is under way.
        QStringList filesSeen;
        bool pressed = false, hiddenDuringRun = true, closeRefused = true;
        // labelsChanged fires inside the run, so this handler observes and acts while the run is
        // under way.
        connect(form->fmProcent, &TfmProcent::labelsChanged, this, [&] {
            const QString file = form->fmProcent->Label1->text();
            if (!filesSeen.contains(file)) filesSeen << file;
            hiddenDuringRun = hiddenDuringRun && !form->isVisible() && form->fmProcent->isVisible();
            // The press waits until file 2 reports more than 0%, so at least its first line has
            // been annotated.
            if (!pressed && file == Q("Processing file 2 of 3") &&
                form->fmProcent->Label2->text() != Q("Processed 0%")) {
                pressed = true;
                // The main window cannot be closed meanwhile.
                closeRefused = !form->close();
                if (escape)
                    QTest::keyClick(form->fmProcent, Qt::Key_Escape);
                else
                    QTest::mouseClick(form->fmProcent->BitBtn1, Qt::LeftButton);
            }
        });
        QTest::mouseClick(form->btnStart, Qt::LeftButton);

        QVERIFY(pressed);
        QVERIFY(hiddenDuringRun);
        QVERIFY(closeRefused);
        // No settings file exists because the refused close wrote nothing.
        QVERIFY(!QFile::exists(SettingsPath()));
        // The third file was never announced, so the run stopped before opening it.
        QCOMPARE(filesSeen, (QStringList{"Processing file 1 of 3", "Processing file 2 of 3"}));
        QCOMPARE(errors_, QStringList());
        QVERIFY(form->isVisible());
        QVERIFY(!form->fmProcent->isVisible());
        const QByteArray done = Q("вдруг вдруг [Adv, ] \n").toUtf8();
        QCOMPARE(ReadAll(start_ + "/c_1.txt"), done);
        // The second file stops after its first line; its output is not complete,
        // and the older one is left alone.
        QCOMPARE(ReadAll(start_ + "/c_2.txt"), QByteArray("older\n"));
        // The finished part of the cancelled file goes to a ".partial" file beside the untouched
        // older output.
        QCOMPARE(ReadAll(start_ + "/c_2.txt.partial"), done);
        // The third is neither read nor given an output.
        QVERIFY(!QFile::exists(start_ + "/c_3.txt"));
        QVERIFY(!QFile::exists(start_ + "/c_3.txt.partial"));
        // The user is told what was written where.
        QCOMPARE(infos_.size(), 1);
        QCOMPARE(infos_[0],
                 "The run was cancelled\nIn " + start_ +
                     ":\n"
                     "c_1.txt: complete (1.txt)\n"
                     "c_2.txt.partial: the annotation of the first line of 2.txt, "
                     "where the run was cancelled; the older c_2.txt was left as it was\n"
                     "3.txt: not annotated (the run stopped before it)");

        // The flag stays set until the next run starts.
        QVERIFY(form->fmProcent->cancelRequested);
        // Only the third file is run again; the flag from the cancel must be cleared at the start,
        // or this run would stop at once.
        filesToChoose_ = {filesToChoose_.last()};
        QTest::mouseClick(form->btnStart, Qt::LeftButton);
        QCOMPARE(ReadAll(start_ + "/c_3.txt"), done);
        // A finished run still reports through one information box, with the title "The run is
        // done".
        QCOMPARE(infos_.last(), "The run is done\nIn " + start_ + ":\nc_3.txt: complete (3.txt)");
    }

    // An input that looks like another encoding than the chosen one, and
    // characters the output cannot hold, are named at the end of the run.
    void encodingTroubleIsNamedWithTheSettingToChoose() {
        // UTF-8 bytes read as Dos: the run should notice and name the Input Format to choose.
        filesToChoose_ = {Input("utf8.txt", Q("вдруг «и»\n").toUtf8())};
        auto form = NewWindow();
        form->RGInFormat->SetItemIndex(0);
        form->RGOutFormat->SetItemIndex(0);
        QTest::mouseClick(form->btnStart, Qt::LeftButton);
        // Encoding trouble is only reported in the closing information box, never as an error.
        QCOMPARE(errors_, QStringList());
        QCOMPARE(infos_.size(), 1);
        QVERIFY2(infos_[0].contains("utf8.txt looks like UTF-8 but was read as Dos: choose Input "
                                    "Format UTF-8"),
                 qPrintable(infos_[0]));

        // Now read correctly as UTF-8 but still written as Dos, so the report shifts to the
        // characters the output cannot hold.
        form->RGInFormat->SetItemIndex(2);
        QTest::mouseClick(form->btnStart, Qt::LeftButton);
        QCOMPARE(infos_.size(), 2);
        QVERIFY2(!infos_[1].contains("looks like"), qPrintable(infos_[1]));
        QVERIFY2(infos_[1].contains("6 characters that Output Format Dos cannot hold were written "
                                    "as \"?\" (the first for line 1): choose Output Format UTF-8"),
                 qPrintable(infos_[1]));
    }

    void failuresShowTheirMessage_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("singleWord");
        QTest::addColumn<QString>("message");
        // Each row is the situation to stage, whether the failure is reached through Analyze
        // (true) or Start (false), and the one fixed message expected.
        QTest::newRow("no dictionary, run") << "no dictionary" << false << "Error in dictionary";
        QTest::newRow("no dictionary, word") << "no dictionary" << true << "Error in dictionary";
        QTest::newRow("damaged dictionary, run") << "damaged dictionary" << false << "Error in dictionary";
        QTest::newRow("damaged dictionary, word") << "damaged dictionary" << true << "Error in dictionary";
        QTest::newRow("start directory gone") << "start directory gone" << false << "Error in directory";
        QTest::newRow("append file cannot be made") << "append file cannot be made" << false
                                                    << "Error in output file";
        QTest::newRow("output would overwrite an input") << "output would overwrite an input" << false
                                                         << "Error in output file";
    }

    void failuresShowTheirMessage() {
        QFETCH(QString, situation);
        QFETCH(bool, singleWord);
        QFETCH(QString, message);
        // One plain input chosen for every run; the word below is used by the single-word rows.
        filesToChoose_ = {Input("a.txt", "a\n")};
        auto form = NewWindow();
        form->show();
        form->edWord->setText(Q("стол"));

        if (situation == "no dictionary") {
            // Removing this one file of the dictionary is enough to make loading fail.
            QFile::remove(start_ + "/ind_z.cen");
        } else if (situation == "damaged dictionary") {
            WriteAll(start_ + "/ind_z.cen", QByteArray("\x7f\x7f\x7f\x7f\x01\x00\x00\x00\x05", 9));
        } else if (situation == "start directory gone") {
            // The current directory moves away first so that start_ can be deleted while the
            // window still points at it.
            QVERIFY(QDir::setCurrent(inputs_));
            QVERIFY(QDir(start_).removeRecursively());
        } else if (situation == "append file cannot be made") {
            form->RGOut->SetItemIndex(1);
            // A relative name under a directory that does not exist, so the append file cannot be
            // created in the start directory.
            form->edOutput->setText("no-such-directory/corpus.txt");
        } else if (situation == "output would overwrite an input") {
            // The output of a.txt would be the second input.
            WriteAll(start_ + "/c_a.txt", "mine\n");
            // a.txt is processed into start_/c_a.txt, which is itself chosen as the second input.
            filesToChoose_ << start_ + "/c_a.txt";
        }

        if (singleWord)
            QTest::mouseClick(form->btnAnalyze, Qt::LeftButton);
        else
            QTest::mouseClick(form->btnStart, Qt::LeftButton);

        // Exactly one error box with the expected text, and no results dialog.
        QCOMPARE(errors_, QStringList{message});
        QCOMPARE(shownResults_, QStringList());
        QVERIFY(form->isVisible());
        QVERIFY(!form->fmProcent->isVisible());
        // Each failure path also releases the dictionary.
        QVERIFY(!CurrentDictionary());
        // The input that would have been overwritten keeps its content; in other rows no output
        // exists, unless the start directory itself is gone.
        if (situation == "output would overwrite an input")
            QCOMPARE(ReadAll(start_ + "/c_a.txt"), QByteArray("mine\n"));
        else if (QDir(start_).exists())
            QVERIFY(!QFile::exists(start_ + "/c_a.txt"));
    }

    void fileDialogOpensInTheStartDirectoryWithAnyFilesChosen() {
        auto form = NewWindow();
        // Moving the current directory after creation shows that the dialog uses the start
        // directory fixed when the window was made.
        QVERIFY(QDir::setCurrent(inputs_));  // the start directory stays where the window began
        QTest::mouseClick(form->btnStart, Qt::LeftButton);
        QCOMPARE(fileDialogs_, 1);
        QCOMPARE(dialogTitle_, Q("Choose files for processing"));
        // Canonical paths are compared because the two may name the same directory by different
        // paths, for example through symbolic links in the temporary location.
        QCOMPARE(QFileInfo(dialogDirectory_).canonicalFilePath(), QFileInfo(start_).canonicalFilePath());
        QCOMPARE(dialogFilter_, Q("Text files (*.txt);;Any files (*)"));
        // The filter offered first in the dialog is "Any files", not the text-file one.
        QCOMPARE(dialogSelected_, Q("Any files (*)"));
        // Cancelled: nothing happens.
        QCOMPARE(errors_, QStringList());
        // filesToChoose_ is empty here, which plays a cancelled dialog: no error and no output.
        QCOMPARE(QDir(start_).entryList({"c_*"}, QDir::Files), QStringList());
    }

    void changingTheFontUpdatesBothLabelsAndIsStored() {
        auto form = NewWindow();
        std::vector<QFont> initials;
        std::optional<QFont> answer = QFont("DejaVu Sans Mono", 16);
        // Records each starting font, so the test can check where the dialog begins, and returns
        // whatever answer holds at the time of the click.
        form->chooseFont = [&](QWidget*, const QFont& initial) {
            initials.push_back(initial);
            return answer;
        };
        QTest::mouseClick(form->bntChangeFont, Qt::LeftButton);
        QCOMPARE(form->lblFontName->text(), Q("Font name: DejaVu Sans Mono"));
        QCOMPARE(form->lblFontSize->text(), Q("Font size: 16"));
        QCOMPARE(form->font().family(), Q("DejaVu Sans Mono"));

        // The dialog starts from its own last font; a cancelled dialog changes nothing.
        QVERIFY(initials.front().family() != Q("Arial Cyr"));
        // An empty answer plays a cancelled dialog.
        answer.reset();
        QTest::mouseClick(form->bntChangeFont, Qt::LeftButton);
        // The second dialog starts from the font chosen in the first, and the cancel leaves the
        // labels as they were.
        QCOMPARE(initials.back().family(), Q("DejaVu Sans Mono"));
        QCOMPARE(form->lblFontSize->text(), Q("Font size: 16"));

        QVERIFY(form->close());
        const WindowSettings stored = LoadWindowSettings(SettingsPath().toStdString());
        // The chosen font, not the startup default, is what closing stores.
        QCOMPARE(stored.fontName, std::string("DejaVu Sans Mono"));
        QCOMPARE(stored.fontSize, 16);
    }
};

// QTEST_MAIN creates the application object the widgets need, then runs every private slot of
// MainWindowTest in order.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
