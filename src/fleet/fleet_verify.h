#pragma once
// Proof from the broker that a device publishes what its publish table says:
// listen to the table's topics with the project's connection values and tick
// off each row whose topic receives a message. Nothing is published.
//
// A payload fits a row's template when it reads as the template with each
// keyword ($VALUE$, $TIME$, any $NAME$ of letters, digits and underscores)
// standing for any text, empty too, and everything else as written. An empty
// template is the compile's $VALUE$: any payload fits.

#include "online/broker_session.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace velota {

struct Verify_Row {
    int Row = 0; // publish table row, from 1
    QString Topic;
    QString Template;
    bool Seen = false;
    QByteArray Payload; // the last one
    QDateTime When;     // when the last one came
    bool Fits = false;  // the last one fits the template
};

struct Verify_Setup {
    QString Error; // the project cannot be checked
    Broker_Settings Settings;
    QList<Verify_Row> Rows;
};

// The publish rows (up to the first without a topic) and the session: the
// compiled connection values, under a client ID of its own with a clean
// session and no will, so that the device's own session is neither taken
// over nor ended while it is checked.
Verify_Setup Prepare_Verify(const QString& folder);

bool Payload_Fits(const QString& template_text, const QByteArray& payload);

// Ticks off every row of the topic.
void Record_Message(QList<Verify_Row>& rows, const QByteArray& topic, const QByteArray& payload, const QDateTime& when);

// Listens for seconds and fills the rows; the broker's answer.
Broker_Answer Run_Verify(Verify_Setup& setup, int seconds, const std::atomic<bool>& cancel);

// One line per row, then how many were seen.
QStringList Verify_Lines(const QList<Verify_Row>& rows);
bool All_Seen(const QList<Verify_Row>& rows);

} // namespace velota
