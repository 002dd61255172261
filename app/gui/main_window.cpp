/*
 * Builds the main window's four pages, keeps its settings and drives its two actions: annotating
 * chosen files into a corpus and analysing one typed word. Every dialog goes through the function
 * members chooseFiles, chooseFont, showError, showModal and showInfo, which the constructor fills
 * with the desktop's own dialogs. A run happens on the GUI thread: WindowRunObserver swaps the
 * main window for the progress window, pumps events so the cancel flag can be set, and collects
 * output problems, which btnStartClick reports together with RunSummary's per-file lines.
 * startDirectory, recorded by FormCreate, is where files are chosen, outputs are written and the
 * dictionary is searched first.
 */
#include "app/gui/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <system_error>

#include "app/corpus.h"
#include "app/dictionary_location.h"
#include "app/gui/dialog.h"
#include "app/gui/procent.h"
#include "dictionary/dictionary.h"
#include "dictionary/manifest.h"
#include "disambiguation/line_ranker.h"
#include "disambiguation/model_file.h"
#include "text/ascansi.h"
#include "text/short_string.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

namespace lexova::gui {

namespace {

namespace fs = std::filesystem;

// The texts of the About page, one label each.
const char* const kAboutLines[] = {
    "Lexova " LEXOVA_VERSION,
    "Morphological analysis of Russian: every word form with all its readings, "
    "the lemma of each reading and its grammatical features. Lexova annotates "
    "plain-text files into a corpus, one line per word, and looks up single words.",
    "Code: MIT licence. Copyright (c) the Lexova developers; problems and "
    "questions go to the project's issue tracker.",
    "Dictionary data: the hand-written lexicon is Lexova's own work (MIT licence).",
    "The default dictionary is built from the OpenCorpora dictionary "
    "(CC BY-SA 3.0): OpenCorpora 0.92, via the npm package az 0.2.3.",
};

// Title and filters of the file chooser in btnStartClick. The two filters are joined with ";;"
// there, and the any-files filter is the one selected at first.
constexpr const char* kFilesTitle = "Choose files for processing";
constexpr const char* kTextFilesFilter = "Text files (*.txt)";
constexpr const char* kAnyFilesFilter = "Any files (*)";
constexpr std::size_t kWordCapacity = 255;  // the typed word, as a short string
// Upper bound of the paragraph-spaces spin box, whose lower bound is 0.
constexpr int kMaxSpaces = 9999;

// File names are the file system's bytes, never converted between code pages.
QString PathToQString(const fs::path& path) {
    // QFile::decodeName and encodeName are inverses under Qt's file-name encoding, so a path shown
    // in or chosen from a dialog turns back into the same bytes.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

fs::path QStringToPath(const QString& name) {
    return fs::path(QFile::encodeName(name).toStdString());
}

// Every action button carries the style's OK icon and an object name, like the other named
// controls.
QPushButton* OkButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button =
        new QPushButton(parent->style()->standardIcon(QStyle::SP_DialogOkButton), caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel* NamedLabel(const QString& name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* NamedCheckBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The chosen item of a radio group, 0 when none is chosen.
int ChosenItem(const TRadioGroup* group) {
    // QButtonGroup::checkedId gives -1 when no button is checked. Mapping that to 0 means a group
    // left empty, as SetItemIndex leaves it for an out-of-range value, is read as its first item.
    return group->ItemIndex() < 0 ? 0 : group->ItemIndex();
}

// A problem of a run that the user must hear of: an output that was not
// written. Inputs that cannot be read are skipped without a word, and a
// cancelled run says nothing.
bool IsOutputProblem(const std::string& message) {
    // Matched by substring of the run's message text; any other message passed to Problem is
    // dropped.
    return message.find("Error in output file") != std::string::npos ||
           message.find("would overwrite") != std::string::npos ||
           message.find("is the output file itself") != std::string::npos;
}

// The name of a text format as the Files page shows it.
QString FormatName(TextFormat format) {
    // The Utf8 case falls through to the final return, so any value not named here is shown as
    // UTF-8 as well.
    switch (format) {
        case TextFormat::Dos:
            return "Dos";
        case TextFormat::Win:
            return "Win";
        case TextFormat::Utf8:
            break;
    }
    return "UTF-8";
}

QString FileName(const fs::path& path) {
    return PathToQString(path.filename());
}

// What to do about an input that looks like `likely` but was read as `format`.
QString EncodingAdvice(const fs::path& input, LikelyEncoding likely, TextFormat format) {
    // UTF-16 gets no format to choose, since no item of Input Format reads it. Any other likely
    // encoding is mapped by FormatReading to the format to pick.
    const QString looks = FileName(input) + " looks like " + EncodingName(likely);
    if (likely == LikelyEncoding::Utf16)
        return looks + ", which Lexova does not read: save it as UTF-8 and choose Input Format "
                       "UTF-8";
    return looks + " but was read as " + FormatName(format) + ": choose Input Format " +
           FormatName(FormatReading(likely)) + " and run it again";
}

// One line per input of a finished run: what was written where, with what
// the user should know of it.
QString RunSummary(const CorpusResult& result, const CorpusSettings& settings) {
    // Lists result.files in their order. Each file gets one main line chosen by its fate, then up
    // to two indented lines: one for a suspected wrong input encoding and one for characters the
    // output format could not hold. Names are file names only; the caller prefixes the start
    // directory.
    QStringList lines;
    for (const FileOutcome& file : result.files) {
        const QString input = FileName(file.input);
        const QString output = FileName(file.output);
        QString line;
        switch (file.fate) {
            case FileFate::Complete:
                line = settings.outputMode == OutputMode::AppendToOneFile
                           ? output + ": " + input + " added whole"
                           : output + ": complete (" + input + ")";
                break;
            case FileFate::Partial:
                // A Partial file of 1 line reads "the first line", and one of 3 lines reads "the
                // first 3 lines". A Cancelled run status picks the cancel wording for every
                // partial file of the run.
                line = output + ": the annotation of " +
                       (file.lines == 1 ? QString("the first line")
                                        : "the first " + QString::number(file.lines) + " lines") +
                       " of " + input +
                       (result.status == CorpusStatus::Cancelled
                            ? QString(", where the run was cancelled")
                            : QString(", which could not be read further"));
                // Names the older output as c_ followed by the input's file name.
                if (file.olderOutputKept) line += "; the older c_" + input + " was left as it was";
                break;
            case FileFate::Failed:
                line = input + ": nothing kept: " + QString::fromStdString(file.problem);
                break;
            case FileFate::Skipped:
                line = input + ": skipped: " + QString::fromStdString(file.problem);
                break;
            case FileFate::NotStarted:
                line = input + ": not annotated (the run stopped before it)";
                break;
        }
        lines << line;
        // Unknown means the input showed no sign of a wrong encoding.
        if (file.misread != LikelyEncoding::Unknown)
            lines << "    " + EncodingAdvice(file.input, file.misread, settings.inFormat);
        // Only the first such line is named; the count covers the whole file.
        if (file.unmappable != 0)
            lines << "    " + QString::number(file.unmappable) + " characters that Output Format " +
                         FormatName(settings.outFormat) +
                         " cannot hold were written as \"?\" (the " + "first for line " +
                         QString::number(file.firstUnmappableLine) +
                         "): choose Output Format UTF-8 to keep them";
    }
    return lines.join("\n");
}

// Shows a run's progress in the progress window and keeps the desktop alive.
class WindowRunObserver : public CorpusObserver {
public:
    // Holds the form by reference, so it must not outlive it; btnStartClick keeps it on the stack
    // for one run. Because the run happens on the GUI thread, every callback pumps events. That
    // repaints the progress window and lets its cancel button set cancelRequested, which RunCorpus
    // reads back through CancelRequested.
    explicit WindowRunObserver(TMainForm& form) : form_(form) {}

    void FileStarted(std::size_t index, std::size_t count, const fs::path&) override {
        // The main window gives way to the progress window once the run is under way.
        if (!shown_) {
            shown_ = true;
            mainWasVisible_ = form_.isVisible();
            // The progress window takes the main window's current font.
            form_.fmProcent->setFont(form_.font());
            form_.hide();
            form_.fmProcent->show();
        }
        form_.fmProcent->ShowFile(index, count);
        QCoreApplication::processEvents();
    }

    void Progress(int percent, std::uint64_t) override {
        // A negative percent leaves the shown percentage as it was.
        if (percent >= 0) form_.fmProcent->ShowPercent(percent);
        QCoreApplication::processEvents();
    }

    bool CancelRequested() override { return form_.fmProcent->cancelRequested; }

    void Problem(const std::string& message) override {
        // Kept messages are joined one per line for the error box that btnStartClick shows above
        // the summary.
        if (IsOutputProblem(message)) problems_ += QString::fromStdString(message) + "\n";
    }

    // Hides the progress window and shows the main window again.
    void Finish() {
        // A run that never started a file never swapped the windows, so there is nothing to undo.
        if (!shown_) return;
        form_.fmProcent->hide();
        if (mainWasVisible_) form_.show();
        // Reset so that a second Finish does nothing.
        shown_ = false;
    }

    const QString& Problems() const { return problems_; }

private:
    TMainForm& form_;
    bool shown_ = false;
    bool mainWasVisible_ = false;
    QString problems_;
};

}  // namespace

// ---------------------------------------------------------------------------
// TRadioGroup

TRadioGroup::TRadioGroup(const QString& name, const QString& caption, const QStringList& items,
                         int columns, QWidget* parent)
    : QGroupBox(caption, parent) {
    // Each button's id in the QButtonGroup is its item index, so checkedId is the index ItemIndex
    // returns. No button is checked at construction.
    setObjectName(name);
    group_ = new QButtonGroup(this);
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(name + "_" + QString::number(i));
        group_->addButton(button, i);
        // Items fill the grid row by row: with 2 columns and three items they sit at (0,0), (0,1)
        // and (1,0).
        layout->addWidget(button, i / columns, i % columns);
        buttons_.push_back(button);
    }
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    // An out-of-range index, such as -1 or a value saved for a longer list, leaves the group with
    // nothing checked.
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // No item: uncheck the one that is checked.
    group_->setExclusive(false);
    for (auto* button : buttons_) button->setChecked(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is off only while
    // every button is being unchecked.
    group_->setExclusive(true);
}

QStringList TRadioGroup::Items() const {
    // The captions in item order, so Items()[ItemIndex()] is the chosen caption when one is
    // chosen.
    QStringList items;
    for (auto* button : buttons_) items << button->text();
    return items;
}

// ---------------------------------------------------------------------------
// TMainForm

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    setWindowTitle("Lexova");

    // The desktop's own dialogs.
    chooseFiles = [](QWidget* owner, const QString& title, const QString& directory,
                     const QString& filter, QString* selectedFilter) {
        // The function members are filled here with the desktop's own dialogs. The handlers below
        // call only these members, never the dialogs directly.
        return QFileDialog::getOpenFileNames(owner, title, directory, filter, selectedFilter);
    };
    chooseFont = [](QWidget* owner, const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        QFont font = QFontDialog::getFont(&ok, initial, owner);
        if (!ok) return std::nullopt;
        return font;
    };
    showError = [](QWidget* owner, const QString& text, const QString& detail) {
        QMessageBox box(QMessageBox::Critical, "Lexova", text, QMessageBox::Ok, owner);
        if (!detail.isEmpty()) box.setDetailedText(detail);
        box.exec();
    };
    showModal = [](QDialog& dialog) { dialog.exec(); };
    showInfo = [](QWidget* owner, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Information, "Lexova", title, QMessageBox::Ok, owner);
        box.setInformativeText(text);
        box.exec();
    };
    // Set before FormCreate, because RefreshDictionaryLabel searches these directories.
    dictionaryFallbacks = InstalledDictionaryDirectories();

    // The page control fills the window; the first page is active.
    PC = new QTabWidget(this);
    PC->setObjectName("PC");
    setCentralWidget(PC);
    BuildFilesPage();
    BuildTestPage();
    BuildFontPage();
    BuildAboutPage();
    PC->setCurrentIndex(0);
    // The About page names the dictionary a run would use now.
    connect(PC, &QTabWidget::currentChanged, this, [this](int index) {
        // The label is rebuilt each time the About page is opened, so a dictionary added or
        // removed in the meantime shows without a restart.
        if (PC->widget(index) == tsAbout) RefreshDictionaryLabel();
    });

    // Both dialogs are children of the window and live as long as it does; btnAnalyzeClick and
    // WindowRunObserver use them.
    fmDialog = new TfmDialog(this);
    fmProcent = new TfmProcent(this);

    // Called last, because the settings it applies go into controls that the Build functions
    // create.
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildFilesPage() {
    tsFiles = new QWidget(PC);
    tsFiles->setObjectName("tsFiles");
    PC->addTab(tsFiles, "Files");

    // Output file.
    GroupBox1 = new QGroupBox("Output file", tsFiles);
    GroupBox1->setObjectName("GroupBox1");
    // Item 1 is the append mode that btnStartClick checks for; any other choice writes individual
    // files.
    RGOut = new TRadioGroup("RGOut", "Mode",
                            {"Individual files (+'c_')", "Append to: (One file for all)"}, 1,
                            GroupBox1);
    Label9 = NamedLabel("Label9", "Output file name (if appending)", GroupBox1);
    edOutput = new QLineEdit(GroupBox1);
    edOutput->setObjectName("edOutput");
    auto* outputLayout = new QVBoxLayout(GroupBox1);
    outputLayout->addWidget(RGOut);
    outputLayout->addWidget(Label9);
    outputLayout->addWidget(edOutput);

    // Text format.
    GroupBox2 = new QGroupBox("Text format", tsFiles);
    GroupBox2->setObjectName("GroupBox2");
    // The item index is cast straight to TextFormat in btnStartClick, so the order of these items
    // decides the format a run uses. RGOutFormat works the same way.
    RGInFormat = new TRadioGroup("RGInFormat", "Input Format", {"Dos", "Win", "UTF-8"}, 2, GroupBox2);
    RGOutFormat =
        new TRadioGroup("RGOutFormat", "Output Format", {"Dos", "Win", "UTF-8"}, 2, GroupBox2);
    auto* formatLayout = new QHBoxLayout(GroupBox2);
    formatLayout->addWidget(RGInFormat);
    formatLayout->addWidget(RGOutFormat);

    // Grammar info.
    RGLength = new TRadioGroup("RGLength", "Grammar info",
                               {"English", "Russian Short", "Russian Long"}, 1, tsFiles);

    // Grammar modes.
    GroupBox3 = new QGroupBox("Grammar modes", tsFiles);
    GroupBox3->setObjectName("GroupBox3");
    // Like RGLength's item index above, ChkParticiple goes into both the run's settings and the
    // single-word test.
    ChkParticiple = NamedCheckBox("ChkParticiple", "Lemma = participle", GroupBox3);
    Label2 = NamedLabel("Label2", "(not infinitive for participles)", GroupBox3);
    Label2->setIndent(24);
    ChkPages = NamedCheckBox("ChkPages", "Ignore page numbers (the only number on line)", GroupBox3);
    ChkParagraphs = NamedCheckBox("ChkParagraphs", "Insert paragraph marks with", GroupBox3);
    seSpaces = new QSpinBox(GroupBox3);
    seSpaces->setObjectName("seSpaces");
    seSpaces->setRange(0, kMaxSpaces);
    Label6 = NamedLabel("Label6", "spaces before ", GroupBox3);
    ChkHyph = NamedCheckBox("ChkHyph", "Process hyphenation", GroupBox3);
    // Kept in the settings only: a run always joins words broken at line ends.
    ChkHyph->setEnabled(false);
    // ChkGuess reaches the run as well as the single-word test and its ranker.
    ChkGuess = NamedCheckBox("ChkGuess", "Guess words not in the dictionary", GroupBox3);
    auto* modesLayout = new QVBoxLayout(GroupBox3);
    modesLayout->addWidget(ChkParticiple);
    modesLayout->addWidget(Label2);
    modesLayout->addWidget(ChkPages);
    auto* paragraphRow = new QHBoxLayout;
    paragraphRow->addWidget(ChkParagraphs);
    paragraphRow->addWidget(seSpaces);
    paragraphRow->addWidget(Label6);
    paragraphRow->addStretch();
    modesLayout->addLayout(paragraphRow);
    modesLayout->addWidget(ChkHyph);
    modesLayout->addWidget(ChkGuess);

    btnStart = OkButton("btnStart", "Process file(s)", tsFiles);
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });

    auto* layout = new QGridLayout(tsFiles);
    layout->addWidget(GroupBox1, 0, 0);
    layout->addWidget(RGLength, 0, 1);
    layout->addWidget(GroupBox2, 1, 0);
    layout->addWidget(GroupBox3, 1, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(btnStart);
    buttonRow->addStretch();
    // The button row spans both columns, and the stretch of the empty row below keeps the groups
    // at the top.
    layout->addLayout(buttonRow, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
}

void TMainForm::BuildTestPage() {
    tsTest = new QWidget(PC);
    tsTest->setObjectName("tsTest");
    PC->addTab(tsTest, "Test");

    Label1 = NamedLabel("Label1", "Russian word:", tsTest);
    edWord = new QLineEdit(tsTest);
    edWord->setObjectName("edWord");
    btnAnalyze = OkButton("btnAnalyze", "Analyze", tsTest);
    connect(btnAnalyze, &QPushButton::clicked, this, [this] { btnAnalyzeClick(); });
    // Enter in the word field analyses as the button does.
    connect(edWord, &QLineEdit::returnPressed, btnAnalyze, &QPushButton::click);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(edWord, 1);
    row->addWidget(btnAnalyze);
    auto* layout = new QVBoxLayout(tsTest);
    layout->addLayout(row);
    layout->addStretch();
}

void TMainForm::BuildFontPage() {
    tsFont = new QWidget(PC);
    tsFont->setObjectName("tsFont");
    PC->addTab(tsFont, "Font");

    lblFontName = NamedLabel("lblFontName", "Font name: ", tsFont);
    lblFontSize = NamedLabel("lblFontSize", "Font size: ", tsFont);
    bntChangeFont = OkButton("bntChangeFont", "Change", tsFont);
    connect(bntChangeFont, &QPushButton::clicked, this, [this] { bntChangeFontClick(); });

    auto* layout = new QVBoxLayout(tsFont);
    layout->addWidget(lblFontName);
    layout->addWidget(lblFontSize);
    auto* row = new QHBoxLayout;
    row->addWidget(bntChangeFont);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
}

void TMainForm::BuildAboutPage() {
    tsAbout = new QWidget(PC);
    tsAbout->setObjectName("tsAbout");
    PC->addTab(tsAbout, "About");

    auto* layout = new QVBoxLayout(tsAbout);
    int number = 1;
    // Labels are named lblAbout1, lblAbout2 and so on in text order and kept in aboutLabels. The
    // last one is the label RefreshDictionaryLabel rewrites.
    for (const char* line : kAboutLines) {
        auto* label = NamedLabel("lblAbout" + QString::number(number++), QString::fromUtf8(line),
                                 tsAbout);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        aboutLabels.push_back(label);
    }
    // The first line, the program's name and version, is drawn bold.
    QFont title = aboutLabels.front()->font();
    title.setBold(true);
    aboutLabels.front()->setFont(title);
    layout->addStretch();
}

// ---------------------------------------------------------------------------
// Settings

WindowSettings TMainForm::CurrentSettings() const {
    // The inverse of ApplySettings. Radio groups with nothing checked are saved as 0, and the size
    // comes from FontPointSize, so a pixel-sized font is stored by the points it is shown at.
    WindowSettings s;
    s.fontName = font().family().toStdString();
    s.fontSize = FontPointSize();
    s.corpusName = edOutput->text().toStdString();
    s.out = ChosenItem(RGOut);
    s.outFormat = ChosenItem(RGOutFormat);
    s.inFormat = ChosenItem(RGInFormat);
    s.length = ChosenItem(RGLength);
    s.participle = ChkParticiple->isChecked();
    s.pages = ChkPages->isChecked();
    s.paragraphs = ChkParagraphs->isChecked();
    s.hyphenation = ChkHyph->isChecked();
    s.spaces = seSpaces->value();
    s.guess = ChkGuess->isChecked();
    return s;
}

void TMainForm::ApplySettings(const WindowSettings& s) {
    // Only the family and point size are taken from the settings, and an out-of-range radio index
    // leaves its group unchecked.
    QFont windowFont(QString::fromStdString(s.fontName));
    windowFont.setPointSize(s.fontSize);
    setFont(windowFont);
    edOutput->setText(QString::fromStdString(s.corpusName));
    RGOut->SetItemIndex(s.out);
    RGOutFormat->SetItemIndex(s.outFormat);
    RGInFormat->SetItemIndex(s.inFormat);
    RGLength->SetItemIndex(s.length);
    ChkParticiple->setChecked(s.participle);
    ChkPages->setChecked(s.pages);
    ChkParagraphs->setChecked(s.paragraphs);
    ChkHyph->setChecked(s.hyphenation);
    seSpaces->setValue(s.spaces);
    ChkGuess->setChecked(s.guess);
    // Called after setFont, so the labels describe the font just set.
    RefreshFontLabels();
}

int TMainForm::FontPointSize() const {
    // pointSize() is -1 for a font sized in pixels.
    if (font().pointSize() > 0) return font().pointSize();
    // A font given in pixels: the size it is shown at.
    return QFontInfo(font()).pointSize();
}

void TMainForm::RefreshFontLabels() {
    // The font the window is drawn with: the one asked for, or the one the
    // system put in its place when it is not installed.
    const QString used = QFontInfo(font()).family();
    QString name = "Font name: " + used;
    // Compared without regard to case. When the system draws a substitute for a family that is not
    // installed, the label names the substitute first and then the missing family.
    if (used.compare(font().family(), Qt::CaseInsensitive) != 0)
        name += " (" + font().family() + " is not installed)";
    lblFontName->setText(name);
    lblFontSize->setText("Font size: " + QString::number(FontPointSize()));
}

void TMainForm::RefreshDictionaryLabel() {
    QLabel* label = aboutLabels.back();
    // Rebuilt from the constant text each time, so repeated calls never pile up lines.
    QString text = QString::fromUtf8(kAboutLines[std::size(kAboutLines) - 1]) + "\n";
    std::string problem;
    // The same search a run makes: no explicit directory, then the start directory, then the
    // fallbacks.
    const auto directory =
        FindDictionaryDirectory(fs::path(), startDirectory, dictionaryFallbacks, problem);
    if (!directory) {
        label->setText(text + "No dictionary was found: " + QString::fromStdString(problem));
        return;
    }
    text += "Dictionary in use: " + PathToQString(*directory);
    QFile file(PathToQString(*directory / kManifestFile));
    DictionaryManifest manifest;
    // The manifest's source and identity are shown only when the file opens and parses as Sound.
    // problem is still empty at this point, since the search succeeded, unless ParseManifest fills
    // it.
    if (file.open(QIODevice::ReadOnly) &&
        ParseManifest(file.readAll().toStdString(), manifest, problem) == ManifestStatus::Sound) {
        text += " (" + QString::fromStdString(manifest.source) + "; identity " +
                QString::fromStdString(manifest.identity) + ")";
    } else {
        // An empty problem means the file could not be opened.
        text += " (" + QString(kManifestFile) + ": " +
                (problem.empty() ? QString("cannot be read") : QString::fromStdString(problem)) +
                ")";
    }
    label->setText(text);
}

void TMainForm::FormCreate() {
    // The start directory.
    std::error_code error;
    // When the current directory cannot be read, startDirectory stays empty. btnStartClick then
    // refuses to run, and the dictionary search checks bare file names instead.
    startDirectory = fs::current_path(error);
    if (error) startDirectory.clear();

    // The settings, each key with its default.
    settingsFile = SettingsFilePath();
    ApplySettings(LoadWindowSettings(settingsFile));
    // Called after the settings are applied, so the label is filled before the About page is first
    // opened.
    RefreshDictionaryLabel();
}

void TMainForm::FormClose() {
    // An empty settings path means nothing is saved.
    if (settingsFile.empty()) return;
    std::string error;
    // A failed save is only logged; the window still closes.
    if (!SaveWindowSettings(settingsFile, CurrentSettings(), error))
        qWarning("lexova: the settings were not saved: %s", error.c_str());
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A run is under way: it ends first (the main window is hidden meanwhile).
    if (running_) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// ---------------------------------------------------------------------------
// Handlers

std::optional<fs::path> TMainForm::FindDictionary() {
    std::string problem;
    auto directory = FindDictionaryDirectory(fs::path(), startDirectory, dictionaryFallbacks, problem);
    // The problem text, which lists every place looked at, goes into the box's details.
    if (!directory) showError(this, "Error in dictionary", QString::fromStdString(problem));
    return directory;
}

void TMainForm::btnStartClick() {
    // The run pumps events on this thread, so a click delivered in the meantime must not start a
    // nested run.
    if (running_) return;

    // 1. The files, chosen in the start directory.
    QString selectedFilter = kAnyFilesFilter;
    const QStringList files =
        chooseFiles(this, kFilesTitle, PathToQString(startDirectory),
                    QString(kTextFilesFilter) + ";;" + kAnyFilesFilter, &selectedFilter);
    // An empty list means the chooser was cancelled.
    if (files.isEmpty()) return;

    // 2. The start directory becomes current again.
    std::error_code error;
    // Making the start directory current again lets relative paths used during the run resolve
    // there. An unknown start directory is reported as missing.
    if (startDirectory.empty()) error = std::make_error_code(std::errc::no_such_file_or_directory);
    else fs::current_path(startDirectory, error);
    if (error) {
        showError(this, "Error in directory",
                  QString::fromStdString(startDirectory.string() + ": " + error.message()));
        return;
    }

    // 3. The dictionary, found from the start directory (loaded by the run).
    auto dictionary = FindDictionary();
    if (!dictionary) return;

    // The run's settings from the controls; outputs go to the start directory.
    CorpusSettings settings;
    // Index 1 of RGOut is append-to-one-file.
    settings.outputMode = ChosenItem(RGOut) == 1 ? OutputMode::AppendToOneFile : OutputMode::IndividualFiles;
    settings.outputFile = QStringToPath(edOutput->text());
    settings.outputDirectory = startDirectory;
    settings.inFormat = static_cast<TextFormat>(ChosenItem(RGInFormat));
    settings.outFormat = static_cast<TextFormat>(ChosenItem(RGOutFormat));
    // The Grammar info group's index is passed on as the style number.
    settings.style = ChosenItem(RGLength);
    settings.lemmaIsParticiple = ChkParticiple->isChecked();
    settings.guess = ChkGuess->isChecked();
    settings.ignorePageNumbers = ChkPages->isChecked();
    settings.paragraphMarks = ChkParagraphs->isChecked();
    settings.paragraphSpaces = seSpaces->value();
    settings.jobs = 1;
    settings.dictionaryDirectory = *dictionary;

    std::vector<CorpusInput> inputs;
    // Each chosen name is turned back into file-system bytes.
    for (const auto& file : files) inputs.push_back(CorpusInput{QStringToPath(file), false});

    // 4-8. The run, on this thread; the progress window lets the desktop breathe.
    fmProcent->cancelRequested = false;
    // cancelRequested was just cleared because it keeps its value from the previous run. running_
    // makes closeEvent and a second click wait until the run ends.
    running_ = true;
    WindowRunObserver observer(*this);
    CorpusResult result;
    QString failure;
    try {
        result = RunCorpus(inputs, settings, observer);
    } catch (const std::exception& e) {
        // On an exception the dictionary is freed before the message is kept, and the windows are
        // restored below just as after a normal end.
        FreeDictionary();
        failure = QString::fromStdString(e.what());
    }
    // Runs on both paths, so the main window is back before any message box is shown.
    observer.Finish();
    running_ = false;

    if (!failure.isEmpty()) {
        showError(this, "The run stopped", failure);
        return;
    }
    const char* message = CorpusStatusMessage(result.status);
    // A non-empty status message ends in an error box without the summary.
    if (*message) {
        showError(this, message, QString::fromStdString(result.detail));
        return;
    }
    // What was written where, whatever the run's end.
    const QString summary =
        "In " + PathToQString(startDirectory) + ":\n" + RunSummary(result, settings);
    // Output problems take precedence over the plain report and are shown with the summary under
    // them.
    if (!observer.Problems().isEmpty()) {
        showError(this, "Error in output file", observer.Problems() + "\n" + summary);
        return;
    }
    // A finished run and a cancelled run both get the per-file summary.
    showInfo(this,
             result.status == CorpusStatus::Cancelled ? "The run was cancelled" : "The run is done",
             summary);
}

void TMainForm::btnAnalyzeClick() {
    // 1. The dialog takes the window's font.
    fmDialog->setFont(font());

    // 2. The dictionary.
    auto dictionary = FindDictionary();
    if (!dictionary) return;
    // The dictionary is loaded anew for each analysis and freed after the dialog closes; a load
    // failure shows DictionaryError's text.
    if (LoadDictionary(dictionary->string(), true) != 0) {
        showError(this, "Error in dictionary", QString::fromStdString(DictionaryError()));
        return;
    }

    // 3-4. The word as typed (no lower-casing, no trimming; stress accents and
    // soft hyphens left out), in code page 866.
    ReadingsList readings;
    // sourceWord is the typed word in code page 1251, cut to kWordCapacity; word is the lookup
    // form converted from it.
    std::string sourceWord;
    const std::string typed = edWord->text().toStdString();
    AssignCut(sourceWord, Utf8WordToCp1251(typed), kWordCapacity);
    std::string word = sourceWord;
    ShortAnsiToAsc(word, kWordCapacity);
    std::string resultText;
    const bool found = DescribeWord(word, sourceWord, readings, resultText,
                                    ChkParticiple->isChecked(), ChosenItem(RGLength),
                                    ChkGuess->isChecked());

    // 5-6. The flat line, led by the word as typed, or an empty text. With
    // the disambiguation model beside the dictionary, the readings come most
    // probable first, each with its probability; without it (or when it does
    // not fit the dictionary) in the flat line's order, the reason in the
    // tooltip.
    const auto ledByTyped = [&](const std::string& flat) {
        // DescribeWord's line starts with sourceWord in code page 1251. That many bytes are
        // replaced by the UTF-8 text as typed, and the rest is converted. std::min keeps a line
        // shorter than the word from being read past its end.
        return QString::fromStdString(typed) +
               QString::fromStdString(Cp1251ToUtf8(
                   std::string_view(flat).substr(std::min(sourceWord.size(), flat.size()))));
    };
    // A word without readings leaves the label empty.
    QString shown = found ? ledByTyped(resultText) : QString();
    QString note;
    if (found && !readings.Items().empty()) {
        std::string problem;
        if (auto model = LoadDisambiguationModel(dictionary->string(), problem)) {
            RankOptions rank;
            rank.ranked = true;
            rank.scores = true;
            LineRanker ranker(model, rank, ChkParticiple->isChecked(), ChosenItem(RGLength),
                              ChkGuess->isChecked(), 2);
            const std::size_t index = ranker.AddWord(sourceWord);
            // kNoWord means the ranker did not take the word, so the unranked line stays.
            if (index != LineRanker::kNoWord) {
                ranker.Finish();
                // The ranked line replaces the flat one only when it has as many readings as
                // DescribeWord found.
                if (ranker.RankedReadings(index).size() == readings.Items().size())
                    shown = ledByTyped(ranker.WordLine(index));
            }
        } else {
            // Only a model that fails to load leaves a note; a skipped ranking leaves none.
            note = QString::fromStdString(problem);
        }
    }
    fmDialog->lblInfo->setText(shown);
    // Set on every call, so an old note never stays on the label.
    fmDialog->lblInfo->setToolTip(note);
    // The dictionary is freed only after this modal dialog closes.
    showModal(*fmDialog);

    // 7.
    FreeDictionary();
}

void TMainForm::bntChangeFontClick() {
    // The dialog starts from the last font chosen in it, not from the window's font as the
    // settings restored it.
    auto chosen = chooseFont(this, fontDialogFont_);
    if (!chosen) return;
    fontDialogFont_ = *chosen;

    // The window takes the chosen font's name and size.
    int size = chosen->pointSize() > 0 ? chosen->pointSize() : QFontInfo(*chosen).pointSize();
    // A pixel-sized choice was converted to points above, and the result is kept between 1 and
    // kMaxFontSize.
    size = std::clamp(size, 1, kMaxFontSize);
    // Only family and size are taken; weight, style and the other attributes of the choice are
    // dropped.
    QFont windowFont(chosen->family());
    windowFont.setPointSize(size);
    setFont(windowFont);
    RefreshFontLabels();
}

}  // namespace lexova::gui
