#ifndef KR_DXFR12_LINKGRAPH_H
#define KR_DXFR12_LINKGRAPH_H

#include "KR_DxfR12_Vertex.h"

#include <QList>

#include <vector>

// The links between the vertices of a drawing while its loops are built.
// A link from V to W stands for a connection of V's deactivation to W, kept
// in connection order; the deactivation protocol runs on an explicit work
// list in the order nested synchronous deliveries would take, so a chain of
// any length runs without deep recursion.
class KR_DxfR12_LinkGraph
{
public:
    // Links every pair of vertices that share an entity.
    explicit KR_DxfR12_LinkGraph(const KR_DxfR12_Vertexes& pVertexes);
    ~KR_DxfR12_LinkGraph();

    // The protocol run on pVertex, reached from pSender (null: started from
    // outside); every vertex it reaches is appended to pLoop when given.
    void func_Deactivate(KR_DxfR12_Vertex* pVertex, KR_DxfR12_Vertex* pSender, QList<KR_DxfR12_Vertex*>* pLoop);

    // Peels open chains, dissolves junctions and traces what is left: the
    // simple cycles, each with its first vertex repeated at the end.
    QList<QList<KR_DxfR12_Vertex*>> func_TraceCycles();

    int func_Degree(const KR_DxfR12_Vertex* pVertex) const;

private:
    // One connection; a vertex's connections form a list in connection order.
    struct Connection
    {
        int var_To = -1;
        int var_Previous = -1;
        int var_Next = -1;
        bool var_Alive = false;
    };

    struct Vertex
    {
        int var_First = -1;
        int var_Last = -1;
        int var_Degree = 0;
    };

    // A vertex deactivating its links: the connections it had when it began
    // (var_Count of them from var_Offset in var_Snapshots), called in order
    // unless removed meanwhile.
    struct Frame
    {
        int var_Vertex = -1;
        size_t var_Offset = 0;
        size_t var_Count = 0;
        size_t var_Next = 0;
    };

    // Vertices by list order, of one class of degree; stale entries are
    // skipped when taken.
    class Queue
    {
    public:
        void func_Push(int pVertex);
        // First vertex for which pBelongs holds; -1 when none.
        template <typename Belongs> int func_First(Belongs pBelongs);

    private:
        std::vector<int> var_Heap;
    };

    int func_IndexOf(const KR_DxfR12_Vertex* pVertex) const;
    void func_Connect(int pFrom, int pTo);
    int func_RemoveConnections(int pFrom, int pTo);
    void func_RemoveLink(int pVertex, int pSender);
    void func_DegreeChanged(int pVertex);
    // Steps 1 to 3 of the protocol on one vertex; true when it goes on to
    // deactivate its own links.
    bool func_Reach(int pVertex, int pSender, QList<KR_DxfR12_Vertex*>* pLoop);
    void func_PushFrame(int pVertex);
    void func_Run(int pVertex, int pSender, QList<KR_DxfR12_Vertex*>* pLoop);

    std::vector<KR_DxfR12_Vertex*> var_Vertexes;
    std::vector<Connection> var_Connections;
    std::vector<Vertex> var_Links;
    std::vector<Frame> var_Stack;
    std::vector<int> var_Snapshots;
    Queue var_DegreeOne;
    Queue var_DegreeTwo;
    Queue var_DegreeOther; // neither 0 nor 2
};

#endif // KR_DXFR12_LINKGRAPH_H
