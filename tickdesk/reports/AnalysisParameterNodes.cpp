#include "tickdesk/reports/AnalysisParameterNodes.h"
#include <memory>
#include <mutex>
#include <vector>
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaOpCodes.h"
#include "tickdesk/globals/GlobalReleases.h"

namespace {
struct NodeList {
    std::mutex lock;
    std::vector<std::unique_ptr<ExprNode>> nodes;
    bool registered = false;
};

NodeList& Nodes()
{
    static NodeList list;
    return list;
}
}  // namespace

ExprNode* MakeAnalysisParameterNode(double value)
{
    NodeList& list = Nodes();
    std::lock_guard<std::mutex> guard(list.lock);
    if (!list.registered) {
        GlobalReleases::Instance().Register("analysis parameter nodes", &ReleaseAnalysisParameterNodes);
        list.registered = true;
    }
    auto node = std::make_unique<ExprNode>();
    node->operation = kOpConstant;
    node->number = value;
    list.nodes.push_back(std::move(node));
    return list.nodes.back().get();
}

int GetAnalysisParameterNodeCount()
{
    NodeList& list = Nodes();
    std::lock_guard<std::mutex> guard(list.lock);
    return static_cast<int>(list.nodes.size());
}

void ReleaseAnalysisParameterNodes()
{
    NodeList& list = Nodes();
    std::lock_guard<std::mutex> guard(list.lock);
    list.nodes.clear();
    list.registered = false;
}
