#pragma once
// The third page, 武将对比: the player's generals side by side, one column
// each, with the inputs that name them (FormFields.h kNaming) and the
// results of their last calculation (kOutputs from kFirstCompared on), as
// the form's captions name them. The current general's column reads the
// form as it is.
//
// From here the player adds a general (empty, or a copy of the current
// one), switches to one (a double click on its column does too), renames
// one and removes one (after asking); the table copies to the clipboard as
// tab-separated lines, caption first, and exports as a CSV file. Buttons act
// on the column selected, else on the current general.
//
// A general travels as a link (generals/ShareLinks.h): 分享链接 shows the
// selected general's link and QR code in a small dialog, from where the
// code saves as a PNG file; 打开分享链接… takes a pasted link and, after
// asking, adds its general after the ones there. A link pasted into the
// friend circle becomes a bond, at the level the player picks.
//
// The whole session (every general) exports as one session file, and a
// session file (either version) imports: its generals come after the ones
// there, and a file that cannot be used is refused with the reason.

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPushButton;
class QTableWidget;
class SessionKeeper;
class TForm1;

class GeneralsPage : public QWidget {
    Q_OBJECT

public:
    // Appends itself to the form's pages.
    GeneralsPage(TForm1 *form, SessionKeeper *keeper);

    QTableWidget *table() const { return table_; }
    QPushButton *button(const char *objectName) const;

    // The table as rows of texts: a caption, then one text per general.
    QList<QStringList> rows() const;

    void addEmpty();
    void addCopy();
    void switchToSelected();
    // Ask first; the rename also asks for the name.
    void renameSelected();
    void removeSelected();
    void copyTable();
    void exportTable();
    bool exportFile(const QString &path);
    void exportSession();
    bool exportSessionFile(const QString &path);
    void importSession();
    bool importSessionFile(const QString &path);
    void shareSelected();
    bool saveQrFile(const QString &path, const QString &link);
    void openShareLink();
    // Refuses a link that cannot be used; asks before adding its general.
    bool openShareLinkText(const QString &text);
    // A friend's link pasted into the circle: after the player picks the
    // level, the bond's cells (name, personal total, level); "" when refused
    // or cancelled; none when the text holds no link.
    std::optional<QString> friendCard(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    // A file to save to, asked in the folder last used (remembered again);
    // empty when the player cancels.
    QString askSavePath(QWidget *parent, const QString &title, const QString &filter, const QString &name,
                        const QString &objectName = {});
    void refreshIfShown();
    // The selected general's index, else the current one's.
    qsizetype selected() const;
    // A question whose other answer is 取消.
    bool ask(const QString &title, const QString &question, const QString &objectName, const QString &yesText,
             bool yesByDefault);
    void warn(const QString &title, const QString &text, const QString &objectName);

    TForm1 *form_;
    SessionKeeper *keeper_;
    QTableWidget *table_;
    qsizetype shownCount_ = 0;
    qsizetype shownCurrent_ = 0;
};
