// The main window: the settings of a corpus run, the single-word test, the
// font and the About page; the results dialog and the progress window.
#pragma once

#include <QFont>
#include <QGroupBox>
#include <QMainWindow>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/settings_file.h"

class QButtonGroup;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace lexova::gui {

class TfmDialog;
class TfmProcent;

// A captioned group of radio buttons; the item index is the checked button's
// position (-1 when none is checked).
class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    TRadioGroup(const QString& name, const QString& caption, const QStringList& items,
                int columns, QWidget* parent);

    int ItemIndex() const;
    // Checks item `index`; an index outside the items checks none.
    void SetItemIndex(int index);
    // The captions of the items, in order.
    QStringList Items() const;

private:
    QButtonGroup* group_ = nullptr;
    std::vector<QRadioButton*> buttons_;
};

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and its two dialogs, then reads the settings (FormCreate).
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // What the window asks of the desktop. Each defaults to the real dialog;
    // tests replace them so that nothing waits for a user.
    // The file-open dialog: the chosen files, empty when cancelled.
    std::function<QStringList(QWidget* parent, const QString& title, const QString& directory,
                              const QString& filter, QString* selectedFilter)>
        chooseFiles;
    // The font dialog, starting from `initial`: the chosen font, or nothing.
    std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)> chooseFont;
    // A critical message box with one of the fixed texts; `detail` says more.
    std::function<void(QWidget* parent, const QString& text, const QString& detail)> showError;
    // Shows a dialog modally (the results dialog).
    std::function<void(QDialog& dialog)> showModal;
    // An information box: what a finished or cancelled run wrote where.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> showInfo;

    // Where the dictionary is looked for after the start directory.
    std::vector<std::filesystem::path> dictionaryFallbacks;

    // The current directory when the window was created: file dialog, outputs
    // and dictionary all start from it.
    std::filesystem::path startDirectory;
    // The settings file read at creation and written at closing (empty: none).
    std::filesystem::path settingsFile;

    // The settings as the controls hold them now, and the reverse.
    WindowSettings CurrentSettings() const;
    void ApplySettings(const WindowSettings& settings);

    // Handlers.
    void FormCreate();
    void FormClose();
    void btnStartClick();
    void btnAnalyzeClick();
    void bntChangeFontClick();

    // True while a corpus run is under way.
    bool Running() const { return running_; }

    // Controls, named as their object names.
    QTabWidget* PC = nullptr;
    QWidget* tsFiles = nullptr;
    QWidget* tsTest = nullptr;
    QWidget* tsFont = nullptr;
    QWidget* tsAbout = nullptr;
    // Page "Files".
    QGroupBox* GroupBox1 = nullptr;
    TRadioGroup* RGOut = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* edOutput = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    TRadioGroup* RGInFormat = nullptr;
    TRadioGroup* RGOutFormat = nullptr;
    TRadioGroup* RGLength = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* ChkParticiple = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* ChkPages = nullptr;
    QCheckBox* ChkParagraphs = nullptr;
    QSpinBox* seSpaces = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* ChkHyph = nullptr;
    QPushButton* btnStart = nullptr;
    // Page "Test".
    QLabel* Label1 = nullptr;
    QLineEdit* edWord = nullptr;
    QPushButton* btnAnalyze = nullptr;
    // Page "Font".
    QLabel* lblFontName = nullptr;
    QLabel* lblFontSize = nullptr;
    QPushButton* bntChangeFont = nullptr;
    // Page "About".
    std::vector<QLabel*> aboutLabels;

    TfmDialog* fmDialog = nullptr;
    TfmProcent* fmProcent = nullptr;

protected:
    // Writes the settings (FormClose); refused while a run is under way.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildFilesPage();
    void BuildTestPage();
    void BuildFontPage();
    void BuildAboutPage();
    // "Font name: ..." and "Font size: ..." from the font the window is drawn with.
    void RefreshFontLabels();
    // The last About label: the dictionary a run would use, with its source
    // and identity, or why there is none.
    void RefreshDictionaryLabel();
    // The window's font size in points.
    int FontPointSize() const;
    // The dictionary's directory, found from the start directory; nullopt
    // after showing "Error in dictionary".
    std::optional<std::filesystem::path> FindDictionary();

    QFont fontDialogFont_;  // the font dialog's own last font
    bool running_ = false;
    bool closed_ = false;
};

}  // namespace lexova::gui
