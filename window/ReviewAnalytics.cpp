// The analytics of the run's trades, apart from the notes and tags
// (window/ReviewHandlers.cpp) so that a program that edits notes does not
// link the analytics.
#include "data/BarTime.h"
#include "window/TarvelloWindow.h"

CAnalytics CReviewControl::Analytics(const AnalyticsFilter& filter) const {
    const CAccount& account = m_run.Account();
    return CAnalytics(m_run.Journal(), account.Equity().ToVector(), account.Book().Deposit(),
                      DisplayZone(), filter);
}
