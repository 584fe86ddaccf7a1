#include "sounds/soundgroupautosave.h"

#include "sounds/soundgroupmodel.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

#include <optional>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

struct SoundGroupAutosave::Answer {
    bool tried = false;  // the writer was called (the document differed, or the write was the last one)
    Result result = Result::Written;
    QString reason;
};

// The writing thread: takes the copy handed over last, makes its document
// and writes it when it differs from the one last written (always, for the
// last write). Answers each copy it takes on the owner's thread.
class SoundGroupAutosave::Worker final : public QThread {
public:
    Worker(SoundGroupAutosave* owner, Writer write, Groups start)
        : m_owner(owner)
        , m_write(std::move(write))
        , m_start(start)
        , m_copy(std::move(start))
    {
        setObjectName(QStringLiteral("SoundGroupAutosave"));
    }

    // True when the copy replaced one that was still waiting (which is
    // then never answered).
    bool put(Groups groups, bool force)
    {
        QMutexLocker lock(&m_mutex);
        const bool replaced = m_next.has_value();
        m_next = Job{std::move(groups), force};
        m_wake.wakeOne();
        return replaced;
    }

    // The thread ends after the copy that waits, or drops it first.
    void end(bool dropWaiting)
    {
        QMutexLocker lock(&m_mutex);
        if (dropWaiting)
            m_next.reset();
        m_quit = true;
        m_wake.wakeOne();
    }

    // The window's side (its thread only): the copy of the groups handed
    // over last, renewed group by group. A change inside a group marks that
    // group; a change of the top level (a group added, removed or moved, a
    // new order, a reset) marks them all.
    void mark(const QModelIndex& parent)
    {
        if (!parent.isValid()) {
            m_allChanged = true;
            return;
        }
        QModelIndex top = parent;
        while (top.parent().isValid())
            top = top.parent();
        m_changed.insert(top.row());
    }
    void markRows(const QModelIndex& first, const QModelIndex& last)
    {
        if (first.parent().isValid()) {
            mark(first.parent());
            return;
        }
        for (int row = first.row(); row <= last.row(); ++row)
            m_changed.insert(row);
    }
    void markAll() { m_allChanged = true; }
    Groups copyOf(const QAbstractItemModel* groups)
    {
        if (m_allChanged || m_copy.size() != groups->rowCount()) {
            m_copy = SoundGroupModel::collect(groups);
        } else {
            for (int row : qAsConst(m_changed)) {
                if (row >= 0 && row < m_copy.size())
                    m_copy[row] = SoundGroupModel::collectGroup(groups, row);
            }
        }
        m_allChanged = false;
        m_changed.clear();
        return m_copy;
    }

    // The answer of the last forced write, once the thread has ended.
    Answer last() const
    {
        QMutexLocker lock(&m_mutex);
        return m_last;
    }

    // The document of the last forced write written again, once the thread
    // has ended (the writer is never called on two threads).
    Result writeLastAgain(QString* reason)
    {
        QByteArray xml;
        {
            QMutexLocker lock(&m_mutex);
            if (!m_last.tried)
                return Result::Refused;
            xml = m_lastXml;
        }
        const Result result = m_write ? m_write(xml, reason) : Result::Refused;
        QMutexLocker lock(&m_mutex);
        m_last.result = result;
        m_last.reason = reason ? *reason : QString();
        return result;
    }

protected:
    void run() override
    {
#ifdef Q_OS_LINUX
        // Linux leaves Qt's thread priorities aside for ordinary threads:
        // the thread's own nice value lets the window's thread go first
        // when both want the processor (they share the process's group of
        // the scheduler). A refusal changes nothing but the order.
        setpriority(PRIO_PROCESS, id_t(::gettid()), 10);
#endif
        QByteArray written = soundfilexml::toXml(m_start);
        m_start = Groups();
        for (;;) {
            Job job;
            {
                QMutexLocker lock(&m_mutex);
                while (!m_next && !m_quit)
                    m_wake.wait(&m_mutex);
                if (!m_next)
                    return;
                job = std::move(*m_next);
                m_next.reset();
            }
            const QByteArray xml = soundfilexml::toXml(job.groups);
            job.groups = Groups();
            Answer answer;
            if (job.force || xml != written) {
                answer.tried = true;
                answer.result = m_write ? m_write(xml, &answer.reason) : Result::Refused;
                if (answer.result == Result::Written)
                    written = xml;
            }
            if (job.force) {
                QMutexLocker lock(&m_mutex);
                m_last = answer;
                m_lastXml = xml;
            }
            SoundGroupAutosave* owner = m_owner;
            QMetaObject::invokeMethod(
                owner, [owner, answer]() { owner->answered(answer); }, Qt::QueuedConnection);
        }
    }

private:
    struct Job {
        Groups groups;
        bool force = false;
    };

    SoundGroupAutosave* const m_owner;
    const Writer m_write;
    Groups m_start;
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::optional<Job> m_next;
    bool m_quit = false;
    Answer m_last;
    QByteArray m_lastXml;

    Groups m_copy;
    QSet<int> m_changed;
    bool m_allChanged = false;
};

SoundGroupAutosave::SoundGroupAutosave(QAbstractItemModel* groups, Writer write, Report report, QObject* parent)
    : QObject(parent)
    , m_groups(groups)
    , m_report(std::move(report))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DELAY_MS);
    connect(&m_timer, &QTimer::timeout, this, &SoundGroupAutosave::writeNow);
    // The groups as they stand count as written; their document is made on
    // the writing thread too.
    m_worker = std::make_unique<Worker>(this, std::move(write), SoundGroupModel::collect(groups));
    // Below the window's thread (Windows and macOS; Linux: see run()).
    m_worker->start(QThread::LowPriority);
    if (!groups)
        return;
    // Every way the tree changes. The file holds names and files only: a
    // change of other data (the sounds' icons on a theme change, flags)
    // schedules nothing. A change that leaves the text as it was writes
    // nothing.
    // Each marks what it changed, for the next copy.
    Worker* worker = m_worker.get();
    auto inside = [this, worker](const QModelIndex& parent) {
        worker->mark(parent);
        schedule();
    };
    auto all = [this, worker]() {
        worker->markAll();
        schedule();
    };
    connect(groups, &QAbstractItemModel::dataChanged, this,
            [this, worker](const QModelIndex& first, const QModelIndex& last, const QVector<int>& roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
                    return;
                worker->markRows(first, last);
                schedule();
            });
    connect(groups, &QAbstractItemModel::rowsInserted, this, inside);
    connect(groups, &QAbstractItemModel::rowsRemoved, this, inside);
    connect(groups, &QAbstractItemModel::rowsMoved, this,
            [inside](const QModelIndex& from, int, int, const QModelIndex& to) {
                inside(from);
                inside(to);
            });
    connect(groups, &QAbstractItemModel::columnsInserted, this, inside);
    connect(groups, &QAbstractItemModel::columnsRemoved, this, inside);
    connect(groups, &QAbstractItemModel::layoutChanged, this, all);
    connect(groups, &QAbstractItemModel::modelReset, this, all);
}

SoundGroupAutosave::~SoundGroupAutosave()
{
    stop();
}

void SoundGroupAutosave::schedule()
{
    // Started by the first change only: the changes that follow while it
    // runs are written with it.
    if (!m_stopped && !m_timer.isActive())
        m_timer.start();
}

void SoundGroupAutosave::handOver(Groups groups, bool force)
{
    if (!m_worker->put(std::move(groups), force))
        ++m_unanswered;
}

void SoundGroupAutosave::writeNow()
{
    m_timer.stop();
    if (m_stopped || !m_groups)
        return;
    handOver(m_worker->copyOf(m_groups), false);
}

SoundGroupAutosave::Result SoundGroupAutosave::finish(QString* reason)
{
    if (m_stopped || !m_groups) {
        stop();
        return Result::Refused;
    }
    m_timer.stop();
    m_stopped = true;
    // The whole tree, read afresh.
    handOver(SoundGroupModel::collect(m_groups), true);
    m_worker->end(false);
    m_worker->wait();
    const Answer last = m_worker->last();
    if (reason)
        *reason = last.reason;
    return last.result;
}

SoundGroupAutosave::Result SoundGroupAutosave::retryLast(QString* reason)
{
    if (!m_stopped || !m_worker || m_worker->isRunning())
        return Result::Refused;
    return m_worker->writeLastAgain(reason);
}

void SoundGroupAutosave::stop()
{
    m_stopped = true;
    m_timer.stop();
    if (m_worker) {
        m_worker->end(true);
        m_worker->wait();
    }
}

void SoundGroupAutosave::answered(const Answer& answer)
{
    if (m_unanswered > 0)
        --m_unanswered;
    // The answers that arrive after the end belong to it: the window says
    // what the last write did.
    if (m_stopped || !answer.tried)
        return;
    ++m_attempts;
    switch (answer.result) {
    case Result::Written:
        m_failing = false;
        break;
    case Result::Refused:
        // Said once at the start, when the file could not be read.
        break;
    case Result::Failed:
        qWarning().noquote() << "The sound group file could not be written:" << answer.reason;
        if (!m_failing) {
            m_failing = true;
            if (m_report)
                m_report(answer.reason);
        }
        break;
    }
    emit wrote(answer.result);
}
