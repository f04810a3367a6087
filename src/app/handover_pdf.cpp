// The handover report as PDF, laid out by QTextDocument and written by
// QPdfWriter into memory, so the file itself goes through the safe save.

#include "app/handover_report.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace velota {

QByteArray Report_Pdf(const QString& html, const QString& title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Velota"));
        QTextDocument document;
        document.setHtml(html);
        document.print(&writer);
    }
    buffer.close();
    return buffer.data();
}

} // namespace velota
