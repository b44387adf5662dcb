// The data blocks of one request. The reader builds it and hands it to the
// request (which owns it from then on and deletes it through INutzdaten);
// later operations get it back from the request. The list shares ownership
// of its blocks: a block lives as long as the list or another holder of its
// pointer. getNutzdatenblock throws std::out_of_range for an index at or past
// the end. Not synchronised.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kavoapi/INutzdaten.h"
#include "kavooxa2/OXADaten.h"

namespace kavo::oxa2 {

class OXANutzdatenListe : public kavo::plugin2::iface::INutzdaten {
public:
    OXANutzdatenListe() {}
    ~OXANutzdatenListe() override {}

    void add(boost::shared_ptr<OXADaten> block) { bloecke_.push_back(block); }
    unsigned size() const { return static_cast<unsigned>(bloecke_.size()); }
    OXADaten* getNutzdatenblock(unsigned i) { return bloecke_.at(i).get(); }
    const OXADaten* getNutzdatenblock(unsigned i) const { return bloecke_.at(i).get(); }

    // The count at level 2, then each block, numbered from 1, at level 1.
    void dump() const override;

private:
    std::vector<boost::shared_ptr<OXADaten>> bloecke_;
};

}  // namespace kavo::oxa2
