// The query tree of the query-driven XML reader (see XmlReader.h).
//
// A node names, by a path expression (XmlPath.h) relative to its parent, the
// elements or attributes to record, and how many of them at most within one
// match of the parent (-1: no limit). The root stands for the document: its
// own path is "/" and is never evaluated; its children's paths start at the
// document's root element ("/A/B" and "A/B" are the same). A child's position
// among its parent's children is its index in every result set of the parent.
//
//   XmlQueryNode fehler("Doc/Fehler", -1);
//   int text = fehler.addChild(XmlQueryNode("Text", 1));   // 0
//   XmlQueryNode root;                                      // "/"
//   int entries = root.addChild(fehler);                    // 0
//
// A value type: copies copy the whole subtree.
#pragma once

#include <string>
#include <vector>

namespace kavo::util::xml {

class XmlQueryNode {
public:
    // The root: path "/", no limit, no children.
    XmlQueryNode();
    XmlQueryNode(const std::string& path, int maxCount);
    // A root with one child of the given path and no limit.
    explicit XmlQueryNode(const std::string& childPath);
    // A root with a copy of the given node as its only child. (A constructor
    // taking a node would be the copy constructor.)
    static XmlQueryNode rootWith(const XmlQueryNode& child);

    // Appends a copy of node and returns its index among the children.
    int addChild(const XmlQueryNode& node);
    int add(const XmlQueryNode& node) { return addChild(node); }

    const std::string& getPath() const { return path_; }
    int getMaxCount() const { return maxCount_; }
    const std::vector<XmlQueryNode>& getChildren() const { return children_; }

private:
    std::vector<XmlQueryNode> children_;
    std::string path_;
    int maxCount_;
};

}  // namespace kavo::util::xml
