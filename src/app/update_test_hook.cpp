/*
 * A test hook that takes its instructions from VELOTA_TEST_UPDATE, answers every prompt
 * automatically and presses Update Device. A polling timer then fills the modal update dialog from
 * inside that dialog's own event loop.
 */
#include "app/update_test_hook.h"

#include "common/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace velota {
namespace {

void Fill_And_Execute(QDialog& boot, const QStringList& words)
{
    // "10.0.0" gives three parts. QStringList::value then leaves the fourth field empty instead of
    // failing.
    const QStringList address = words.value(0).split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        if (auto* field = boot.findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(i + 1)))
            field->setText(address.value(i));
    }
    if (auto* options = boot.findChild<QComboBox*>(QStringLiteral("CB_Update_Options")))
        options->setCurrentIndex(words.value(1).toInt());
    if (auto* dry_run = boot.findChild<QCheckBox*>(QStringLiteral("CB_Dry_Run")))
        dry_run->setChecked(words.contains(QLatin1String("dry-run")));
    // click() runs the update before it returns, so the line below is printed only after Execute
    // has finished.
    if (auto* execute = boot.findChild<QPushButton*>(QStringLiteral("Btn_Execute")))
        execute->click();
    std::printf("update finished\n");
    std::fflush(stdout);
    boot.reject();
}

} // namespace

void Install_Update_Test_Hook(QWidget& main_window)
{
    const QStringList words = qEnvironmentVariable("VELOTA_TEST_UPDATE").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    Set_Prompt_Handler([](const Prompt& prompt) {
        std::printf("prompt: %s\n", prompt.text.toUtf8().constData());
        std::fflush(stdout);
        // Questions get No and every other prompt gets Ok, so no prompt waits for a person.
        return prompt.buttons == Prompt_Buttons::Yes_No ? Prompt_Answer::No : Prompt_Answer::Ok;
    });
    // The update dialog is modal: it is filled from a timer that runs inside
    // its own event loop.
    auto* wait = new QTimer(&main_window);
    wait->setInterval(20);
    QObject::connect(wait, &QTimer::timeout, [wait, words] {
        // Until the modal dialog named TFBoot is up, each tick does nothing and the timer keeps
        // polling every 20 ms.
        auto* boot = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!boot || boot->objectName() != QLatin1String("TFBoot"))
            return;
        wait->stop();
        Fill_And_Execute(*boot, words);
    });
    // Zero delay: this runs once the event loop has started. The click opens the modal dialog and
    // returns only after it closes.
    QTimer::singleShot(0, &main_window, [&main_window, wait] {
        wait->start();
        if (auto* update = main_window.findChild<QPushButton*>(QStringLiteral("Btn_Update_Device")))
            update->click();
        // The dialog has closed, or never opened (its refusal was printed).
        main_window.close();
        QCoreApplication::quit();
    });
}

} // namespace velota
