#pragma once
// A plain marker that makes a scene object a target of kind Item, on the
// layer of items.

#include "rpg/actors/Targetable.h"

namespace nyxGame {

class nyxItem : public Targetable {
    NYX_CLASS(nyxItem, Targetable)
public:
    void OnCreated() override;
    Type TargetableType() const override { return Type::Item; }

private:
    void Setup();
};

}  // namespace nyxGame
