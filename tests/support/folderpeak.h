#pragma once
// The most a folder held while a run went on: a thread of its own sums the
// sizes of the regular files under it, again and again, until finish() (or
// the end of the object).
//
//   FolderPeak peak(tmp, std::chrono::microseconds(500));
//   ... the run ...
//   const qint64 most = peak.finish();

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

// The bytes of the regular files under `folder` (entries that go while
// they are counted count as nothing).
inline qint64 bytesUnder(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += qMax<qint64>(0, it.fileInfo().size());
    }
    return total;
}

class FolderPeak
{
public:
    FolderPeak(const QString& folder, std::chrono::microseconds every)
        : m_thread([this, folder, every] {
              while (!m_done.load()) {
                  const qint64 now = bytesUnder(folder);
                  if (now > m_peak.load())
                      m_peak = now;
                  std::this_thread::sleep_for(every);
              }
          })
    {
    }
    ~FolderPeak() { finish(); }
    FolderPeak(const FolderPeak&) = delete;
    FolderPeak& operator=(const FolderPeak&) = delete;

    qint64 finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak.load();
    }

private:
    std::atomic<bool> m_done{false};
    std::atomic<qint64> m_peak{0};
    std::thread m_thread;
};
