#include "sounds/soundgroupautosave.h"

#include "sounds/soundfilexml.h"
#include "sounds/soundgroupmodel.h"

#include <QAbstractItemModel>
#include <QDebug>

#include <utility>

SoundGroupAutosave::SoundGroupAutosave(QAbstractItemModel* groups, Writer write, Report report, QObject* parent)
    : QObject(parent)
    , m_groups(groups)
    , m_write(std::move(write))
    , m_report(std::move(report))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DELAY_MS);
    connect(&m_timer, &QTimer::timeout, this, &SoundGroupAutosave::writeNow);
    m_written = currentXml();
    if (!groups)
        return;
    // Every way the tree changes; a change that leaves the text as it was
    // writes nothing.
    auto changed = [this]() { schedule(); };
    connect(groups, &QAbstractItemModel::dataChanged, this, changed);
    connect(groups, &QAbstractItemModel::rowsInserted, this, changed);
    connect(groups, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(groups, &QAbstractItemModel::rowsMoved, this, changed);
    connect(groups, &QAbstractItemModel::columnsInserted, this, changed);
    connect(groups, &QAbstractItemModel::columnsRemoved, this, changed);
    connect(groups, &QAbstractItemModel::layoutChanged, this, changed);
    connect(groups, &QAbstractItemModel::modelReset, this, changed);
}

QByteArray SoundGroupAutosave::currentXml() const
{
    return m_groups ? soundfilexml::toXml(SoundGroupModel::collect(m_groups)) : QByteArray();
}

void SoundGroupAutosave::schedule()
{
    // Started by the first change only: the changes that follow while it
    // runs are written with it.
    if (!m_stopped && !m_timer.isActive())
        m_timer.start();
}

void SoundGroupAutosave::writeNow()
{
    m_timer.stop();
    if (m_stopped || !m_groups || !m_write)
        return;
    const QByteArray xml = currentXml();
    if (xml == m_written)
        return;
    ++m_attempts;
    QString reason;
    const Result result = m_write(xml, &reason);
    switch (result) {
    case Result::Written:
        m_written = xml;
        m_failing = false;
        break;
    case Result::Refused:
        // Said once at the start, when the file could not be read.
        break;
    case Result::Failed:
        qWarning().noquote() << "The sound group file could not be written:" << reason;
        if (!m_failing) {
            m_failing = true;
            if (m_report)
                m_report(reason);
        }
        break;
    }
    emit wrote(result);
}

void SoundGroupAutosave::stop()
{
    m_stopped = true;
    m_timer.stop();
}
