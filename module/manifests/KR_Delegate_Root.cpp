/*
 * A base delegate subclass that adds no behaviour of its own.
 */
#include "KR_Delegate_Root.h"

namespace Manifests
{
KR_Delegate_Root::KR_Delegate_Root(QObject* parent)
    : KR_Delegate_Base(parent)
{
}
} // namespace Manifests
