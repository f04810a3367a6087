/*
 * Lets the user choose where to write the open project's handover report, writes it and tells the
 * outcome through the prompt handler. A given choose_file replaces the save dialog.
 */
#include "app/report_button.h"

#include "app/handover_report.h"
#include "app/report_messages.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "lang/message_table.h"
#include "state/run_state.h"

#include <QFileDialog>

namespace velota {

void Write_Report_Of_Open_Project(QWidget* parent, const Run_State& state,
    const std::function<QString(const QString& suggested)>& choose_file)
{
    // With no project open nothing is asked or written.
    if (!state.Project_Open())
        return;
    // Suggests a PDF named after the project inside its own folder.
    const QString suggested = Join_Path(state.Project_Path, state.Project_Name + QStringLiteral(".pdf"));
    const QString path = choose_file
        ? choose_file(suggested)
        : QFileDialog::getSaveFileName(parent, Msg(Msg_Report_Button), suggested, Msg(Msg_Report_File_Filter));
    // An empty path means the choice was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!Write_Report(state.Project_Path, path, &error)) {
        // The failure's reason is placed into the not-written message.
        Show_Error(Msg(Msg_Report_Not_Written).arg(error));
        return;
    }
    Ask_User(Prompt_Kind::Information, Msg(Msg_Report_Written).arg(path));
}

} // namespace velota
