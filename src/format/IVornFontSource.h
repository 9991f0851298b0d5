#ifndef TANDRIL_FORMAT_IVORNFONTSOURCE_H
#define TANDRIL_FORMAT_IVORNFONTSOURCE_H

#include <IReferenceCounted.h>

#include <string>

namespace irr::gui
{
class IGUIFont;
}

namespace tandril
{

//! Where nodes get the fonts of their font descriptions: one per player, so
//! that what it learns (a face that is not installed) is learnt once.
class IVornFontSource : public virtual irr::IReferenceCounted
{
public:
	//! The font of a description, owned by the source's GUI environment
	//! (grab it to keep it); null when none can be made.
	virtual irr::gui::IGUIFont* getFont(const std::string& description) = 0;
};

} // namespace tandril

#endif
