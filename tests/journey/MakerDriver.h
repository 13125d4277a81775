#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class MainWindow;
class QComboBox;
class QWidget;

// Drives the real window as a user does: clicks and keys on widgets found
// by object name, nothing else. start() makes the window the program's way
// (its environment's link seams, createMainWindow(), shown).
class MakerDriver
{
public:
    struct GroupForm
    {
        QString cameraAddress;
        QString cameraAccount;
        QString cameraPassword;
        QString brand; // as the brand list shows it
        QString micAddress;
        QString name;
    };

    MakerDriver();
    ~MakerDriver();

    bool start(QString *error);
    // Closes and deletes the window.
    void stop();
    MainWindow *window() const { return mainWindow.get(); }

    // The add form (opened through "Link more devices" when groups exist),
    // Link, and the pairing notice's OK.
    bool addGroup(const GroupForm &form);
    // The microphone account prompt: waits for it, types, Update.
    bool answerMicAccount(const QString &user, const QString &password);
    // Channel (1..8 of the first page) of the group shown gets "Preset n".
    bool pairChannel(int channel, int preset);

    QStringList rowNames() const;
    bool cameraOnline(const QString &rowName) const;
    bool micOnline(const QString &rowName) const;
    QString lastProblem() const { return problem; }

    // Input primitives.
    static QWidget *visibleWidget(const QString &objectName);
    static bool click(QWidget *widget);
    static bool type(QWidget *lineEdit, const QString &text);
    static bool choose(QComboBox *box, const QString &itemText);

private:
    bool fail(const QString &why);

    std::unique_ptr<MainWindow> mainWindow;
    QString problem;
};
