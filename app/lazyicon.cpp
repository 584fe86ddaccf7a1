/*
 * Gives a QIcon whose engine reads its file only on the first call that needs the picture. Every
 * engine method forwards to an inner QIcon, and the first forwarded call of any kind (paint,
 * pixmap, size query, added picture or null check) runs addFile once. The engine copy made by
 * clone carries the loaded state it had when copied.
 */
#include "app/lazyicon.h"

#include <QIconEngine>
#include <QPainter>

namespace {

class LazyFileIconEngine final : public QIconEngine {
public:
    explicit LazyFileIconEngine(const QString& file)
        : m_file(file)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    // Adding a picture loads the file first, so added pictures join the file's rather than replace
    // it.
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("LazyFileIconEngine"); }
    QIconEngine* clone() const override { return new LazyFileIconEngine(*this); }
    void virtual_hook(int id, void* data) override
    {
        // The null check is answered from the loaded icon, so it reads the file too and reports
        // what QIcon(file) would.
        if (id == QIconEngine::IsNullHook) {
            *reinterpret_cast<bool*>(data) = icon().isNull();
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    // Both members are mutable, so this const method can do the load for the const overrides.
    QIcon& icon() const
    {
        if (!m_loaded) {
            m_icon.addFile(m_file);
            // Set whatever addFile found, so each engine copy tries the file at most once.
            m_loaded = true;
        }
        return m_icon;
    }

    QString m_file;
    mutable QIcon m_icon;
    mutable bool m_loaded = false;
};

} // namespace

QIcon LazyIcon::fromFile(const QString& file)
{
    return QIcon(new LazyFileIconEngine(file));
}
