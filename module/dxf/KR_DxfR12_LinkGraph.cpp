/*
 * Links the vertices that share entity ids and runs the deactivation protocol over those links
 * without recursion. The constructor registers the graph and an index with each vertex,
 * func_IndexOf checks that registration and the destructor clears it. Each vertex's connections
 * form a doubly linked list threaded through var_Connections; removed connections stay in the
 * vector marked dead, so indices and snapshots stay valid. func_Run keeps a stack of frames, each
 * walking a snapshot of its vertex's connections, and func_TraceCycles drains three heaps of
 * vertices by degree to peel chains, dissolve junctions and record cycles.
 */
#include "KR_DxfR12_LinkGraph.h"

#include <algorithm>
#include <functional>
#include <utility>

void KR_DxfR12_LinkGraph::Queue::func_Push(int pVertex)
{
    var_Heap.push_back(pVertex);
    // std::greater makes a min-heap, so the front is the lowest index, the earliest in list order;
    // a vertex may be pushed many times.
    std::push_heap(var_Heap.begin(), var_Heap.end(), std::greater<int>());
}

template <typename Belongs> int KR_DxfR12_LinkGraph::Queue::func_First(Belongs pBelongs)
{
    // Stale entries are popped lazily; the vertex found is left in the heap, and a later call
    // drops it only once its degree no longer fits pBelongs.
    while (!var_Heap.empty()) {
        const int vertex = var_Heap.front();
        if (pBelongs(vertex))
            return vertex;
        std::pop_heap(var_Heap.begin(), var_Heap.end(), std::greater<int>());
        var_Heap.pop_back();
    }
    return -1;
}

KR_DxfR12_LinkGraph::KR_DxfR12_LinkGraph(const KR_DxfR12_Vertexes& pVertexes)
{
    const int count = int(pVertexes.size());
    var_Vertexes.reserve(size_t(count));
    var_Links.resize(size_t(count));
    // (entity id, vertex) of every end, in id and then list order.
    std::vector<std::pair<int, int>> ends;
    for (int i = 0; i < count; ++i) {
        KR_DxfR12_Vertex* vertex = pVertexes[size_t(i)].get();
        var_Vertexes.push_back(vertex);
        // Index i is what func_IndexOf later reads back through func_LinkIndex.
        vertex->func_SetLinkGraph(this, i);
        for (int id : vertex->var_EntityIDs)
            ends.emplace_back(id, i);
    }
    // Pairs sort by id, then by vertex index, so lower_bound with (id, 0) lands on the first end
    // of that id. Example: vertices 0 {7}, 1 {7, 9}, 2 {9} give (7,0) (7,1) (9,1) (9,2); vertex 1
    // links to 0 through id 7 and to 2 through id 9. An id listed twice on one vertex links twice,
    // making parallel links.
    std::sort(ends.begin(), ends.end());
    var_Connections.reserve(ends.size() + 16);
    // Each vertex links to the first other vertex holding each of its ids.
    for (int i = 0; i < count; ++i) {
        for (int id : var_Vertexes[size_t(i)]->var_EntityIDs) {
            auto end = std::lower_bound(ends.begin(), ends.end(), std::make_pair(id, 0));
            for (; end != ends.end() && end->first == id; ++end) {
                if (end->second != i) {
                    func_Connect(i, end->second);
                    break;
                }
            }
        }
    }
    // Queues each vertex by its starting degree; degree zero goes in no queue.
    for (int i = 0; i < count; ++i)
        func_DegreeChanged(i);
}

KR_DxfR12_LinkGraph::~KR_DxfR12_LinkGraph()
{
    for (KR_DxfR12_Vertex* vertex : var_Vertexes)
        vertex->func_SetLinkGraph(nullptr, -1);
}

int KR_DxfR12_LinkGraph::func_IndexOf(const KR_DxfR12_Vertex* pVertex) const
{
    const int index = pVertex ? pVertex->func_LinkIndex(this) : -1;
    // The stored index must also lead back to this very vertex; a vertex with no index here, or
    // one that points elsewhere, gives -1.
    return index >= 0 && index < int(var_Vertexes.size()) && var_Vertexes[size_t(index)] == pVertex ? index : -1;
}

int KR_DxfR12_LinkGraph::func_Degree(const KR_DxfR12_Vertex* pVertex) const
{
    const int index = func_IndexOf(pVertex);
    return index < 0 ? 0 : var_Links[size_t(index)].var_Degree;
}

void KR_DxfR12_LinkGraph::func_Connect(int pFrom, int pTo)
{
    const int connection = int(var_Connections.size());
    Vertex& from = var_Links[size_t(pFrom)];
    // Appended at the tail of pFrom's list; connections are never erased, so this index stays
    // valid.
    var_Connections.push_back({pTo, from.var_Last, -1, true});
    if (from.var_Last >= 0)
        var_Connections[size_t(from.var_Last)].var_Next = connection;
    else
        from.var_First = connection;
    from.var_Last = connection;
    ++from.var_Degree;
}

int KR_DxfR12_LinkGraph::func_RemoveConnections(int pFrom, int pTo)
{
    Vertex& from = var_Links[size_t(pFrom)];
    int removed = 0;
    // Unlinks every connection from pFrom to pTo, parallel ones included, and marks each dead so
    // running frames skip it.
    for (int connection = from.var_First; connection >= 0;) {
        Connection& current = var_Connections[size_t(connection)];
        const int next = current.var_Next;
        if (current.var_To == pTo) {
            current.var_Alive = false;
            if (current.var_Previous >= 0)
                var_Connections[size_t(current.var_Previous)].var_Next = next;
            else
                from.var_First = next;
            if (next >= 0)
                var_Connections[size_t(next)].var_Previous = current.var_Previous;
            else
                from.var_Last = current.var_Previous;
            --from.var_Degree;
            ++removed;
        }
        connection = next;
    }
    return removed;
}

void KR_DxfR12_LinkGraph::func_DegreeChanged(int pVertex)
{
    const int degree = var_Links[size_t(pVertex)].var_Degree;
    // Degree one is pushed to var_DegreeOne and also to var_DegreeOther, since the second test is
    // not an else of the first; entries pushed at earlier degrees stay until taken.
    if (degree == 1)
        var_DegreeOne.func_Push(pVertex);
    if (degree == 2)
        var_DegreeTwo.func_Push(pVertex);
    else if (degree != 0)
        var_DegreeOther.func_Push(pVertex);
}

void KR_DxfR12_LinkGraph::func_RemoveLink(int pVertex, int pSender)
{
    // The count on pVertex's side alone decides; zero removed, meaning no link from pVertex, also
    // makes one connection each way.
    const int removed = func_RemoveConnections(pVertex, pSender);
    func_RemoveConnections(pSender, pVertex);
    // Parallel links: one connection each way is made again, last in order.
    if (removed != 1) {
        func_Connect(pVertex, pSender);
        func_Connect(pSender, pVertex);
    }
    func_DegreeChanged(pVertex);
    func_DegreeChanged(pSender);
}

bool KR_DxfR12_LinkGraph::func_Reach(int pVertex, int pSender, QList<KR_DxfR12_Vertex*>* pLoop)
{
    if (pSender >= 0)
        func_RemoveLink(pVertex, pSender);
    if (pLoop)
        pLoop->append(var_Vertexes[size_t(pVertex)]);
    // The vertex is recorded before the test, so a stopping vertex still lands in the list.
    // Example: a junction of degree 3 reached from a neighbour drops to 2 and stops; a chain
    // vertex of degree 2 drops to 1 and goes on.
    return !(pSender >= 0 && var_Links[size_t(pVertex)].var_Degree == 2);
}

void KR_DxfR12_LinkGraph::func_PushFrame(int pVertex)
{
    Frame frame;
    frame.var_Vertex = pVertex;
    // The snapshot lists the connections live now; those made later are not visited, those removed
    // later are skipped through var_Alive.
    frame.var_Offset = var_Snapshots.size();
    for (int connection = var_Links[size_t(pVertex)].var_First; connection >= 0;
         connection = var_Connections[size_t(connection)].var_Next)
        var_Snapshots.push_back(connection);
    frame.var_Count = var_Snapshots.size() - frame.var_Offset;
    var_Stack.push_back(frame);
}

void KR_DxfR12_LinkGraph::func_Run(int pVertex, int pSender, QList<KR_DxfR12_Vertex*>* pLoop)
{
    // Frames below bottom belong to an outer run and are left alone.
    const size_t bottom = var_Stack.size();
    if (func_Reach(pVertex, pSender, pLoop))
        func_PushFrame(pVertex);
    while (var_Stack.size() > bottom) {
        // Both are taken afresh each turn: func_PushFrame grows var_Stack and var_Snapshots, which
        // may move them.
        Frame& frame = var_Stack.back();
        const int* snapshot = var_Snapshots.data() + frame.var_Offset;
        while (frame.var_Next < frame.var_Count && !var_Connections[size_t(snapshot[frame.var_Next])].var_Alive)
            ++frame.var_Next;
        if (frame.var_Next == frame.var_Count) {
            // Frames nest, so this frame's snapshot is the tail of var_Snapshots.
            var_Snapshots.resize(frame.var_Offset);
            var_Stack.pop_back();
            continue;
        }
        const int from = frame.var_Vertex;
        // var_Next advances before func_Reach, whose push may move the frame.
        const int target = var_Connections[size_t(snapshot[frame.var_Next++])].var_To;
        if (func_Reach(target, from, pLoop))
            func_PushFrame(target);
    }
}

void KR_DxfR12_LinkGraph::func_Deactivate(KR_DxfR12_Vertex* pVertex, KR_DxfR12_Vertex* pSender,
                                          QList<KR_DxfR12_Vertex*>* pLoop)
{
    const int vertex = func_IndexOf(pVertex);
    if (vertex < 0)
        return;
    const int sender = func_IndexOf(pSender);
    // A sender given but not in this graph ends the call; a null sender runs as started from
    // outside.
    if (pSender && sender < 0)
        return;
    func_Run(vertex, sender, pLoop);
}

QList<QList<KR_DxfR12_Vertex*>> KR_DxfR12_LinkGraph::func_TraceCycles()
{
    const auto degree = [this](int pVertex) { return var_Links[size_t(pVertex)].var_Degree; };
    // Open chains are dissolved from their free ends.
    for (int first; (first = var_DegreeOne.func_First([&](int v) { return degree(v) == 1; })) >= 0;)
        func_Run(first, -1, nullptr);
    // Junctions are dissolved until only disjoint cycles are left.
    for (int first; (first = var_DegreeOther.func_First([&](int v) { return degree(v) != 0 && degree(v) != 2; }))
                    >= 0;)
        func_Run(first, -1, nullptr);
    QList<QList<KR_DxfR12_Vertex*>> cycles;
    // Each walk starts from a vertex still of degree two and records every vertex reached; on a
    // simple cycle it comes back to its start, which is then left with degree zero, so first
    // equals last. Walks that do not close are dropped.
    for (int first; (first = var_DegreeTwo.func_First([&](int v) { return degree(v) == 2; })) >= 0;) {
        QList<KR_DxfR12_Vertex*> chain;
        func_Run(first, -1, &chain);
        if (chain.size() > 1 && chain.first() == chain.last())
            cycles.append(chain);
    }
    return cycles;
}
