/*
 * Builds the query tree by value: addChild stores a copy, so a node's own children must be added
 * before the node is handed to its parent.
 */
#include "util/xml/XmlQueryNode.h"

namespace kavo::util::xml {

XmlQueryNode::XmlQueryNode() : path_("/"), maxCount_(-1) {}

XmlQueryNode::XmlQueryNode(const std::string& path, int maxCount) : path_(path), maxCount_(maxCount) {}

XmlQueryNode::XmlQueryNode(const std::string& childPath) : XmlQueryNode() { addChild(XmlQueryNode(childPath, -1)); }

XmlQueryNode XmlQueryNode::rootWith(const XmlQueryNode& child) {
    XmlQueryNode root;
    root.addChild(child);
    return root;
}

int XmlQueryNode::addChild(const XmlQueryNode& node) {
    children_.push_back(node);
    return static_cast<int>(children_.size()) - 1;
}

}  // namespace kavo::util::xml
