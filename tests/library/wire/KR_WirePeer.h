#ifndef KR_WIREPEER_H
#define KR_WIREPEER_H

// The far end of a connection in the wire tests: a plain QTcpSocket in the
// test's thread whose frames are read with the library's frame reader.

#include "KR_FrameReader.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using KR_Frames = QList<QPair<int, QByteArray>>;

class KR_WirePeer
{
public:
    explicit KR_WirePeer(QTcpSocket* pSocket) : var_Socket(pSocket) {}

    QTcpSocket* func_Socket() const { return var_Socket; }

    // Reads whatever arrived; raw bytes are kept too.
    void func_Pump()
    {
        if (!var_Socket)
            return;
        const QByteArray bytes = var_Socket->readAll();
        var_Raw += bytes;
        var_Reader.func_Append(bytes);
        while (var_Reader.func_HasFrame()) {
            const KR_FrameReader::Frame frame = var_Reader.func_TakeFrame();
            var_Frames.append({frame.var_Command, frame.var_Data});
        }
    }

    // Waits until a frame with pCommand arrived; returns its data.
    bool func_WaitFrame(int pCommand, QByteArray* pData = nullptr, int pTimeout = 30000)
    {
        QDeadlineTimer deadline(pTimeout);
        while (true) {
            func_Pump();
            for (qsizetype i = var_Taken; i < var_Frames.size(); ++i) {
                if (var_Frames.at(i).first == pCommand) {
                    if (pData)
                        *pData = var_Frames.at(i).second;
                    var_Taken = i + 1;
                    return true;
                }
            }
            if (deadline.hasExpired())
                return false;
            QTest::qWait(5);
        }
    }

    void func_Write(const QByteArray& pBytes)
    {
        var_Socket->write(pBytes);
        var_Socket->flush();
    }

    KR_Frames var_Frames;
    QByteArray var_Raw;

private:
    QTcpSocket* var_Socket;
    KR_FrameReader var_Reader;
    qsizetype var_Taken = 0;
};

// Waits for the next connection on pServer; null after pTimeout.
inline QTcpSocket* func_WaitConnection(QTcpServer& pServer, int pTimeout = 30000)
{
    QDeadlineTimer deadline(pTimeout);
    while (!pServer.hasPendingConnections()) {
        if (deadline.hasExpired())
            return nullptr;
        QTest::qWait(2);
    }
    return pServer.nextPendingConnection();
}

#endif // KR_WIREPEER_H
