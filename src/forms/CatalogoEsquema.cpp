#include "CatalogoEsquema.h"
#include "Td.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QThread>
#include <QTimer>

// The catalogues of the session, kept under the data module's object catalogue so that they
// live and die with the data module, and follow its signals.
class CatalogosEsquema : public QObject {
public:
    explicit CatalogosEsquema(Td &datos) : QObject(&datos.catalogo), m_datos(datos)
    {
        CatalogoObjetos &objetos = datos.catalogo;
        setObjectName(QStringLiteral("catalogosEsquema"));
        connect(&objetos, &CatalogoObjetos::cambiado, this, [this](const CambioObjeto &) { pRecargar(); });
        connect(&objetos, &CatalogoObjetos::recargada, this, [this] { pRecargar(); });
    }

    static CatalogosEsquema &de(Td &datos)
    {
        auto *r = datos.catalogo.findChild<CatalogosEsquema *>(QStringLiteral("catalogosEsquema"),
                                                               Qt::FindDirectChildrenOnly);
        return r ? *r : *new CatalogosEsquema(datos);
    }

    CatalogoEsquema &de(const QString &base)
    {
        const db::Connection &cx = m_datos.cx;
        const QString sesion = cx.server() + u'\n' + QString::number(cx.port()) + u'\n' + cx.userName();
        if (sesion != m_sesion) {
            // Another login: what the catalogues know belongs to another server or user.
            qDeleteAll(m_catalogos);
            m_catalogos.clear();
            m_sesion = sesion;
        }
        CatalogoEsquema *&c = m_catalogos[base];
        if (!c)
            c = new CatalogoEsquema(m_datos, base, this);
        return *c;
    }

    void pRecargar()
    {
        for (CatalogoEsquema *c : std::as_const(m_catalogos)) {
            if (c->m_pedido)
                c->pRecargar();
        }
    }

private:
    Td &m_datos;
    QString m_sesion;
    QHash<QString, CatalogoEsquema *> m_catalogos;
};

CatalogoEsquema &CatalogoEsquema::de(Td &datos, const QString &base)
{
    return CatalogosEsquema::de(datos).de(base);
}

void CatalogoEsquema::pRecargarTodos(Td &datos)
{
    CatalogosEsquema::de(datos).pRecargar();
}

CatalogoEsquema::CatalogoEsquema(Td &datos, const QString &base, QObject *parent)
    : QObject(parent), m_datos(datos), m_base(base)
{
}

CatalogoEsquema::~CatalogoEsquema()
{
    if (m_hilo) {
        m_hilo->wait();
        delete m_hilo;
    }
}

void CatalogoEsquema::pPedir()
{
    if (m_pedido)
        return;
    m_pedido = true;
    pIniciar();
}

void CatalogoEsquema::pRecargar()
{
    m_pedido = true;
    if (m_programada)
        return;
    m_programada = true;
    QTimer::singleShot(0, this, [this] {
        m_programada = false;
        if (m_hilo)
            m_otraVez = true;
        else
            pIniciar();
    });
}

void CatalogoEsquema::pIniciar()
{
    if (m_base.isEmpty()) {
        emit cargado();
        return;
    }
    // The settings are copied here, on the GUI thread; the thread only reads its own copy.
    std::shared_ptr<db::Connection> cx = m_datos.cx.sibling();
    cx->setDatabase(QString());
    // A server that stops answering mid-load must not hold this thread, and the program's
    // exit that waits for it, for longer than a minute.
    cx->setReadTimeout(60);
    const QString base = m_base;
    m_hilo = QThread::create([this, cx, base] {
        std::shared_ptr<const db::EsquemaBase> esquema;
        QString error;
        try {
            cx->connect();
            esquema = std::make_shared<const db::EsquemaBase>(db::EsquemaBase::fLeer(*cx, base));
        } catch (const db::DbError &e) {
            error = e.message().isEmpty() ? QStringLiteral("error") : e.message();
        }
        cx->disconnect();
        // Delivered on the GUI thread; the destructor waits for this thread, so `this` is
        // still there when the call is posted, and a deleted catalogue drops it unread.
        QMetaObject::invokeMethod(this, [this, esquema, error] { pTerminar(esquema, error); }, Qt::QueuedConnection);
    });
    m_hilo->start();
}

void CatalogoEsquema::pTerminar(std::shared_ptr<const db::EsquemaBase> esquema, const QString &error)
{
    if (m_hilo) {
        m_hilo->wait();
        delete m_hilo;
        m_hilo = nullptr;
    }
    m_error = error;
    if (esquema)
        m_esquema = std::move(esquema);
    emit cargado();
    if (m_otraVez) {
        m_otraVez = false;
        pIniciar();
    }
}

bool CatalogoEsquema::fEsperar(int msecs)
{
    QDeadlineTimer plazo(msecs);
    while (m_hilo || m_programada) {
        if (plazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_hilo && m_hilo->isFinished())
            QCoreApplication::sendPostedEvents(this);
        if (m_hilo)
            QThread::msleep(1);
    }
    return true;
}
